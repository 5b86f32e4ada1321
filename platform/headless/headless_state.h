// State of the headless desktop shared by its backend, input and screen files.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win/backend.h"

namespace tvx::headless {

struct FakeTask {
  win::SwitchEntry entry;
  std::vector<ULONG> messages;
  std::vector<USHORT> syscommands;
  bool minimized = false;  // hidden or minimised by a system command, until restored
};

struct HeadlessState {
  std::mutex mutex;
  POINTL pointer{0, 0};
  std::string clipboard;
  std::map<HWND, FakeTask> tasks;
  std::map<HWND, HSWITCH> switch_handles;  // our task-list frames
  std::map<HSWITCH, win::SwitchEntry> entry_changes;
  HSWITCH next_switch = 1;
  uint64_t next_task_id = 1;  // backend ids of the fake tasks' windows
  std::vector<RECTL> work_areas;  // none: the whole screen is one monitor
};

HeadlessState& state();

}  // namespace tvx::headless
