// Settings pages as tables. Each row binds a control of a page to a setting of the program
// and to the command that changes it: a check box to its toggle command, a group of radio
// buttons (consecutive ids, in the order of their values) to the first command of a run.
// The page changes no setting itself: on any notification of a bound control it posts the
// command to the program's client, and only when the control shows something other than
// the setting, so a repeated notification does nothing. Controls a row cannot describe get
// their own handler in the page's procedure.
#pragma once

#include <span>

#include "platform/base/types.h"

namespace tvx::kit {

enum class Bind { CheckBox, RadioGroup };

// A row with the setting's current value read out.
struct BoundControl {
  ULONG control;   // the check box, or the first radio button of the group
  Bind kind;
  int count;       // radio buttons in the group; 1 for a check box
  int value;       // the setting: 0/1 for a check box, the index of the radio to select
  USHORT command;  // the toggle, or the first command of the run (plus the chosen index)
};

// Shows the value in the control.
void show_value(HWND page, const BoundControl& row);
// True when id is one of the row's controls.
bool binds(const BoundControl& row, ULONG id);
// The command a notification of the row's control asks for, or 0 when the control agrees
// with the setting (or shows no valid choice).
USHORT command_for_change(HWND page, const BoundControl& row);
// Posts command to client as the settings pages do.
void post_page_command(HWND client, USHORT command);

// One row of a program's table: how to read the setting from the program's state.
template <class State>
struct Binding {
  ULONG control;
  Bind kind;
  int count;
  int (*setting)(const State&);
  USHORT command;

  BoundControl with(const State& s) const { return {control, kind, count, setting(s), command}; }
};

// Fills every bound control of the page from the settings (at WM_INITDLG).
template <class State>
void fill_page(HWND page, const State& s, std::span<const Binding<State>> rows) {
  for (const Binding<State>& row : rows) show_value(page, row.with(s));
}

// A WM_CONTROL of control id: posts the row's command to client when the control differs
// from the setting. False when no row binds id (the page may have its own handler).
template <class State>
bool notify_page(HWND page, ULONG id, const State& s, std::span<const Binding<State>> rows, HWND client) {
  for (const Binding<State>& row : rows) {
    const BoundControl bound = row.with(s);
    if (!binds(bound, id)) continue;
    if (const USHORT command = command_for_change(page, bound)) post_page_command(client, command);
    return true;
  }
  return false;
}

}  // namespace tvx::kit
