// Cell actions: a command-line template split into an argument vector (quotes group, the
// cell text goes in place of %s and never adds arguments), started without a shell and
// without waiting; finished programs are collected by sweeps on the main thread, so none
// stays behind once it has ended. While kMaxRunningActions programs run, a cell's newest
// action waits for room (one per cell and kind: a newer one replaces it) and starts at a
// later sweep.
#pragma once

#include <string>
#include <vector>

#include "platform/base/types.h"

namespace tvx::pipe {

constexpr size_t kMaxActionArguments = 31;  // the program's name included
constexpr size_t kMaxRunningActions = 32;   // more at once wait for room

// Whose action it is: a cell (by its id) and which of its two actions.
struct ActionKey {
  ULONG cell = 0;
  bool click = false;  // the click action; else the change action
  bool operator==(const ActionKey&) const = default;
};

// The arguments of a template with text in place of every %s.
std::vector<std::string> split_action(const char* command_line, const char* text);

// Starts the program the template names (searched along PATH when the name has no "/")
// with the program's environment; its process id, or 0 when nothing was started (no
// arguments, no such program, too many still running).
PID run_action(const char* command_line, const char* text);
// The bar's action hook: starts the program now, or keeps it until there is room. True when
// it replaced an action of the same key that was still waiting (that one never starts).
bool start_action(ActionKey key, const char* command_line, const char* text);

// Collects the programs that have ended and starts waiting actions as room frees (main
// thread, every tick and before each start); returns how many still run.
size_t reap_actions();
// Actions waiting for room.
size_t waiting_actions();

}  // namespace tvx::pipe
