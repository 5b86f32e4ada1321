// Posting and sending, on one thread and across threads; timers on virtual time.
#include <atomic>
#include <thread>

#include "platform/dos/dos.h"
#include "platform/win/tests/win_fixture.h"

namespace {

std::vector<Seen> seen;

MRESULT recorder(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_USER || msg == WM_USER + 1 || msg == WM_TIMER || msg == WM_COMMAND) {
    seen.push_back(Seen{hwnd, msg, LONGFROMMP(mp1), LONGFROMMP(mp2)});
    return MRFROMLONG(LONGFROMMP(mp1) * 2);
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class Messages : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    seen.clear();
    ASSERT_TRUE(WinRegisterClass(hab_, "Recorder", recorder, 0, 0));
    hwnd_ = WinCreateWindow(HWND_OBJECT, "Recorder", nullptr, 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
    ASSERT_NE(hwnd_, NULLHANDLE);
  }
  HWND hwnd_ = 0;
};

TEST_F(Messages, PostedMessagesArriveInOrderAndSendIsImmediate) {
  WinPostMsg(hwnd_, WM_USER, MPFROMLONG(1), nullptr);
  WinPostMsg(hwnd_, WM_USER, MPFROMLONG(2), nullptr);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(hwnd_, WM_USER + 1, MPFROMLONG(21), nullptr)), 42u);
  ASSERT_EQ(seen.size(), 1u);  // the send ran at once, the posts wait for the loop
  tvx::testing::settle();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1].mp1, 1u);
  EXPECT_EQ(seen[2].mp1, 2u);
}

TEST_F(Messages, GetMsgEndsAtQuit) {
  WinPostMsg(hwnd_, WM_USER, MPFROMLONG(7), nullptr);
  WinPostMsg(hwnd_, WM_QUIT, nullptr, nullptr);
  QMSG qmsg;
  int dispatched = 0;
  while (WinGetMsg(hab_, &qmsg, NULLHANDLE, 0, 0)) {
    WinDispatchMsg(hab_, &qmsg);
    ++dispatched;
  }
  EXPECT_EQ(dispatched, 1);
}

// A worker thread with its own queue sends to the test thread's window, whose procedure
// sends back to the worker's window while the worker waits: nothing may deadlock, and the
// worker's posts reach the window in the order it made them.
HWND worker_window = 0;
std::atomic<ULONG> worker_answer{0};
std::vector<ULONG> worker_seen;

MRESULT worker_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_USER) {
    worker_seen.push_back(LONGFROMMP(mp1));
    return MRFROMLONG(LONGFROMMP(mp1) + 1);
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

HWND main_window = 0;
MRESULT main_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_USER) {
    // Send back to the worker, which is blocked in its own send to us.
    const ULONG back = LONGFROMMR(WinSendMsg(worker_window, WM_USER, MPFROMLONG(100), nullptr));
    seen.push_back(Seen{hwnd, msg, LONGFROMMP(mp1), back});
    return MRFROMLONG(back * 10);
  }
  if (msg == WM_USER + 1) {
    seen.push_back(Seen{hwnd, msg, LONGFROMMP(mp1), 0});
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(Messages, CrossThreadSendAnswersSendsBackAndKeepsPostOrder) {
  WinRegisterClass(hab_, "Main", main_proc, 0, 0);
  WinRegisterClass(hab_, "Worker", worker_proc, 0, 0);
  main_window = WinCreateWindow(HWND_OBJECT, "Main", nullptr, 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 2, nullptr, nullptr);
  worker_seen.clear();
  TID tid;
  ASSERT_EQ(DosCreateThread(&tid, [](PVOID) {
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    worker_window = WinCreateWindow(HWND_OBJECT, "Worker", nullptr, 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 3, nullptr, nullptr);
    worker_answer = LONGFROMMR(WinSendMsg(main_window, WM_USER, MPFROMLONG(5), nullptr));
    for (ULONG i = 0; i < 50; ++i) WinPostMsg(main_window, WM_USER + 1, MPFROMLONG(i), nullptr);
    WinDestroyMsgQueue(hmq);
  }, 0, 0, 12288), NO_ERROR);
  ASSERT_TRUE(tvx::testing::settle());
  DosWaitThread(&tid, DCWW_WAIT);
  tvx::testing::settle();
  EXPECT_EQ(worker_answer.load(), 1010u);
  ASSERT_EQ(worker_seen, std::vector<ULONG>{100});
  ASSERT_EQ(seen.size(), 51u);
  for (ULONG i = 0; i < 50; ++i) EXPECT_EQ(seen[i + 1].mp1, i);
}

TEST_F(Messages, TimersFireOnVirtualTimeOncePerDuePeriod) {
  WinStartTimer(hab_, hwnd_, 0x8008, 1000);
  tvx::testing::settle();
  EXPECT_TRUE(seen.empty());
  tvx::testing::pass_ms(999);
  EXPECT_TRUE(seen.empty());
  tvx::testing::pass_ms(1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].msg, WM_TIMER);
  EXPECT_EQ(seen[0].mp1, 0x8008u);
  // A long stall delivers one late tick, not a burst.
  desktop_.clock().advance_ms(5000);
  tvx::testing::settle();
  EXPECT_EQ(seen.size(), 2u);
  WinStopTimer(hab_, hwnd_, 0x8008);
  tvx::testing::pass_ms(3000);
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(Messages, MessagesToDestroyedWindowsAreRefused) {
  WinDestroyWindow(hwnd_);
  EXPECT_FALSE(WinPostMsg(hwnd_, WM_USER, nullptr, nullptr));
  EXPECT_EQ(WinSendMsg(hwnd_, WM_USER, MPFROMLONG(3), nullptr), nullptr);
  EXPECT_FALSE(WinIsWindow(hab_, hwnd_));
}

}  // namespace

namespace {

// A timer started from another thread while the window's thread waits with no deadline
// at all must still fire: the waiting loop has to take the new deadline.
std::atomic<HWND> loop_window{0};
std::atomic<int> loop_ticks{0};

MRESULT loop_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_TIMER) {
    ++loop_ticks;
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST(CrossThreadTimer, StartedFromAnotherThreadFiresInAWaitingLoop) {
  tvx::testing::VirtualDesktop desktop;
  loop_ticks = 0;
  TID tid;
  ASSERT_EQ(DosCreateThread(&tid, [](PVOID) {
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, "LoopWindow", loop_proc, 0, 0);
    loop_window = WinCreateWindow(HWND_OBJECT, "LoopWindow", nullptr, 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 9, nullptr, nullptr);
    QMSG qmsg;
    while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) WinDispatchMsg(hab, &qmsg);
    WinDestroyMsgQueue(hmq);
  }, 0, 0, 12288), NO_ERROR);
  ASSERT_TRUE(tvx::testing::settle());  // the loop waits, with no timer to wake it
  WinStartTimer(0, loop_window, 1, 1000);
  tvx::testing::pass_ms(1000);
  EXPECT_EQ(loop_ticks.load(), 1);
  WinPostMsg(loop_window, WM_QUIT, nullptr, nullptr);
  DosWaitThread(&tid, DCWW_WAIT);
}

}  // namespace
