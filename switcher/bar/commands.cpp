// The bar commands: one table row per command id (or run of ids). The menus, the settings
// pages and start-up post them; each hides the description first and forgets the cell the
// cell menu was opened on afterwards.
#include "kit/binding_page.h"
#include "kit/dispatch.h"
#include "platform/app/atomic_file.h"
#include "platform/win/controls.h"
#include "platform/win/dialogs.h"
#include "switcher/bar/switcher_state.h"
#include "switcher/tvx_switcher_res.h"

namespace tvx::sw {

// Hands the id to kit::post_page_command with the bar's client window rather than running it now;
// rebind uses it to queue the corner command.
void post_command(const SwitcherState& s, USHORT id) { kit::post_page_command(s.client, id); }

void save_settings(SwitcherState& s) {
  SWP swp{};
  // Writes nothing when there is no frame, its position cannot be read, or no configuration file
  // is set.
  if (!s.frame || !WinQueryWindowPos(s.frame, &swp) || s.config_file.empty()) return;
  // saved_position turns the frame's x, y and size, together with the current orientation, into
  // the point written to the file.
  const POINTL at = saved_position(swp.x, swp.y, swp.cx, swp.cy, s.settings.orientation);
  app::AtomicFile file(s.config_file);
  if (!file.stream()) return;
  write_configuration(file.stream(), s.settings, s.model.filters(), s.model.exceptions().entries(), at.x, at.y);
  // commit() runs only after the whole configuration was written; a stream that did not open
  // returns before it.
  file.commit();
}

namespace {

// The Display page follows changes that commands make (a corner that turns the bar).
void update_display_page(const SwitcherState& s) {
  const HWND page = s.display_page;
  if (!page) return;
  // The radio ids run consecutively from IDC_CORNER_OFF and IDC_ORIENT_EAST, so corner 3 checks
  // IDC_CORNER_OFF + 3.
  WinSendDlgItemMsg(page, IDC_CORNER_OFF + s.settings.corner, BM_SETCHECK, MPFROMSHORT(1), nullptr);
  WinSendDlgItemMsg(page, IDC_ORIENT_EAST + s.settings.orientation, BM_SETCHECK, MPFROMSHORT(1), nullptr);
  WinSendDlgItemMsg(page, IDC_LOCK, BM_SETCHECK, MPFROMSHORT(s.settings.lock ? 1 : 0), nullptr);
}

void rebind(const SwitcherState& s) {
  // Corner 0 binds nothing; corner 2, say, posts CMD_CORNER + 2 so that set_corner places the bar
  // in its corner again after its size or orientation changed.
  if (s.settings.corner != 0) post_command(s, static_cast<USHORT>(CMD_CORNER + s.settings.corner));
}

void close_bar(SwitcherState& s, USHORT) { WinPostMsg(s.frame, WM_CLOSE, nullptr, nullptr); }
void save(SwitcherState& s, USHORT) { save_settings(s); }
void toggle_swap(SwitcherState& s, USHORT) { s.settings.swap_buttons = !s.settings.swap_buttons; }

void properties(SwitcherState& s, USHORT) {
  s.floating.stay_on_top_when_left();
  open_properties(s);
}

void set_orientation(SwitcherState& s, USHORT id) {
  // The table routes CMD_ORIENTATION to CMD_ORIENTATION + 3 here, so orientation is 0 to 3; layout
  // runs before the page and the corner follow it.
  s.settings.orientation = static_cast<ULONG>(id - CMD_ORIENTATION);
  layout(s);
  update_display_page(s);
  rebind(s);
}

void set_size(SwitcherState& s, USHORT id) {
  s.settings.size_mode = static_cast<USHORT>(id - CMD_SIZE);
  // Fit mode (2) reads the system's fit size afresh before layout uses it.
  if (s.settings.size_mode == 2) s.fit_size = system_fit_size();
  layout(s);
  rebind(s);
}

void toggle_filter(SwitcherState& s, USHORT id) {
  FilterSettings& f = s.model.filters();
  // Any id other than the first two toggles hide_nonjumpable.
  bool& flag = id == CMD_HIDE_PID0 ? f.hide_pid0 : id == CMD_HIDE_INVISIBLE ? f.hide_invisible : f.hide_nonjumpable;
  flag = !flag;
}

void info(SwitcherState& s, USHORT) { run_info_dialog(s); }
void close_task(SwitcherState& s, USHORT) { s.model.close(s.current_cell); }

// Create (344) and Edit (345): the exception dialog on the cell's title and executable.
void edit_exception(SwitcherState& s, USHORT id) {
  // current_cell is -1 outside a cell menu, because run_command resets it after every command.
  if (!s.model.is_cell(s.current_cell)) return;
  const SWCNTRL& task = s.model.cells()[static_cast<size_t>(s.current_cell)].swctl;
  s.working = ExceptionEntry{};
  set_text(s.working, task.szSwtitle);
  // Create passes index -1; Edit looks the title up among the exceptions.
  const int index = id == CMD_EDIT_EXCEPTION ? s.model.exceptions().find(task.szSwtitle) : -1;
  const std::string path = executable_path(task.idProcess);
  s.executable.fill(0);
  // The buffer is zeroed and at most size - 1 characters are copied, so a long path is cut but
  // stays terminated.
  path.copy(s.executable.data(), s.executable.size() - 1);
  run_exception_dialog(s, s.frame, index, false);
  // Filters are re-evaluated and the settings saved whatever the dialog's outcome.
  s.model.filters_changed();
  save_settings(s);
}

void remove_exception(SwitcherState& s, USHORT) {
  if (!s.model.is_cell(s.current_cell)) return;
  const int index = s.model.exceptions().find(s.model.cells()[static_cast<size_t>(s.current_cell)].swctl.szSwtitle);
  // A title with no exception leaves everything untouched.
  if (index < 0) return;
  s.model.remove_exception(index);
  save_settings(s);
}

void set_topmost(SwitcherState& s, USHORT id) { s.settings.topmost = static_cast<USHORT>(id - CMD_TOPMOST); }
void set_corner(SwitcherState& s, USHORT id) { bind_to_corner(s, id - CMD_CORNER); }
void toggle_lock(SwitcherState& s, USHORT) { s.settings.lock = !s.settings.lock; }
void toggle_titles(SwitcherState& s, USHORT) { s.settings.switch_list_titles = !s.settings.switch_list_titles; }

void toggle_fixed(SwitcherState& s, USHORT) {
  s.settings.fixed_size = !s.settings.fixed_size;
  // Cell sizes change with fixed size, so the bar is laid out again.
  layout(s);
}

void fixed_cells(SwitcherState& s, USHORT) { layout(s); }

// A copied system-menu item: its command goes back to the task's window.
void system_command(SwitcherState& s, USHORT id) {
  const int j = id - CMD_SYSMENU_FIRST;
  // j indexes copied; an id at or past copied_count, or no current cell, is ignored.
  if (!s.model.is_cell(s.current_cell) || j >= s.copied_count) return;
  const CopiedCommand& c = s.copied[static_cast<size_t>(j)];
  // Posted as if chosen from a menu, as WM_SYSCOMMAND or WM_COMMAND per the copied item;
  // CMD_SYSMENU_FIRST + 2 sends copied[2].id.
  WinPostMsg(s.model.cells()[static_cast<size_t>(s.current_cell)].swctl.hwnd, c.syscommand ? WM_SYSCOMMAND : WM_COMMAND,
             MPFROMSHORT(c.id), MPFROM2SHORT(CMDSRC_MENU, TRUE));
}

void switch_task(SwitcherState& s, USHORT id) { s.model.switch_to(id - CMD_TASK_FIRST); }

constexpr kit::CommandRange<SwitcherState> kCommands[] = {
    {CMD_CLOSE, CMD_CLOSE, close_bar},
    {CMD_SAVE, CMD_SAVE, save},
    {CMD_SWAP_BUTTONS, CMD_SWAP_BUTTONS, toggle_swap},
    {CMD_PROPERTIES, CMD_PROPERTIES, properties},
    {CMD_ORIENTATION, CMD_ORIENTATION + 3, set_orientation},
    {CMD_SIZE, CMD_SIZE + 3, set_size},
    {CMD_HIDE_PID0, CMD_HIDE_NONJUMPABLE, toggle_filter},
    {CMD_INFO, CMD_INFO, info},
    {CMD_CLOSE_TASK, CMD_CLOSE_TASK, close_task},
    {CMD_CREATE_EXCEPTION, CMD_EDIT_EXCEPTION, edit_exception},
    {CMD_REMOVE_EXCEPTION, CMD_REMOVE_EXCEPTION, remove_exception},
    {CMD_TOPMOST, CMD_TOPMOST + 3, set_topmost},
    {CMD_CORNER, CMD_CORNER + 4, set_corner},
    {CMD_LOCK, CMD_LOCK, toggle_lock},
    {CMD_SWITCHLIST_TITLES, CMD_SWITCHLIST_TITLES, toggle_titles},
    {CMD_FIXED_SIZE, CMD_FIXED_SIZE, toggle_fixed},
    {CMD_FIXED_CELLS, CMD_FIXED_CELLS, fixed_cells},
    {CMD_SYSMENU_FIRST, CMD_SYSMENU_LAST, system_command},
    {CMD_TASK_FIRST, CMD_TASK_LAST, switch_task},
};

}  // namespace

void run_command(SwitcherState& s, USHORT id) {
  // The description is hidden before any command and current_cell cleared after it, so a later
  // command never acts on a stale cell.
  hide_description(s);
  kit::run_command(kCommands, s, id);
  s.current_cell = -1;
}

}  // namespace tvx::sw
