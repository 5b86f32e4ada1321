// Tables over growing functions: a window procedure as rows of (message, handler) and a
// command handler as rows of (first id, last id, action), each run over the program's state.
#pragma once

#include <span>

#include "platform/base/types.h"

namespace tvx::kit {

template <class State>
struct MessageRow {
  ULONG msg;
  MRESULT (*run)(State& s, HWND hwnd, MPARAM mp1, MPARAM mp2);
};

// The row for msg, or null.
template <class State>
const MessageRow<State>* find_message(std::span<const MessageRow<State>> rows, ULONG msg) {
  for (const MessageRow<State>& row : rows) {
    if (row.msg == msg) return &row;
  }
  return nullptr;
}

// A command, or a run of commands first..last whose action learns which one came; Extra
// are what else the action takes from the message (the second parameter, say).
template <class State, class... Extra>
struct CommandRange {
  USHORT first, last;
  void (*run)(State& s, USHORT id, Extra... extra);
};

// Carries out command id by the first row of `rows` (CommandRange rows) that holds it;
// false when none does.
template <class Rows, class State, class... Extra>
bool run_command(const Rows& rows, State& s, USHORT id, Extra... extra) {
  for (const auto& row : rows) {
    if (id >= row.first && id <= row.last) {
      row.run(s, id, extra...);
      return true;
    }
  }
  return false;
}

}  // namespace tvx::kit
