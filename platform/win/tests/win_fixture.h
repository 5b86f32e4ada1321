// A headless desktop on a manual clock, with the test thread as the window thread.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/testing/settle.h"
#include "platform/win/win.h"

class WinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hab_ = WinInitialize(0);
    hmq_ = WinCreateMsgQueue(hab_, 0);
  }
  void TearDown() override { WinDestroyMsgQueue(hmq_); }

  tvx::testing::VirtualDesktop desktop_;
  HAB hab_ = 0;
  HMQ hmq_ = 0;
};

// A message as a recording window procedure saw it.
struct Seen {
  HWND hwnd;
  ULONG msg;
  ULONG mp1;
  ULONG mp2;
  bool operator==(const Seen&) const = default;
};
