// The headless desktop: windows live only in memory. Tests and machines without an X
// display use it. Besides the backend itself this offers what a person would do at a
// desktop: move the pointer, click, type, look at the screen (PNG), and other programs'
// windows in the switch list (fake tasks).
#pragma once

#include <memory>
#include <string>

#include "platform/base/types.h"
#include "platform/gpi/surface.h"
#include "platform/win/backend.h"

namespace tvx::headless {

// A new headless backend with a screen of the given size (0: from TVX_SCREEN=WxH, else
// 1024x768).
std::unique_ptr<win::Backend> make_backend(int width = 0, int height = 0);

// Input, delivered to the program's window thread like real input (screen coordinates,
// origin at the lower-left corner).
void move_pointer(LONG x, LONG y);
void press(int button);
void release(int button);
void click(LONG x, LONG y, int button = 1);
void double_click(LONG x, LONG y);
// Types one character (KC_CHAR) or presses one virtual key (VK_*), with KC_* modifiers.
void type_char(char c, USHORT modifiers = 0);
void press_key(USHORT virtual_key, USHORT modifiers = 0);

// The screen: the desktop background with every visible top-level window by z-order.
gpi::Surface compose_screen();
bool write_screenshot(const char* path);
// One top-level window's own pixels (its surface), as drawn.
gpi::Surface window_pixels(HWND top);

// Other programs in the switch list. Returns the foreign window handle of the task.
HWND add_fake_task(const std::string& title, PID pid, bool visible = true, bool jumpable = true,
                   ULONG prog_type = 3 /* PROG_PM */);
void remove_fake_task(HWND task);
// Messages that reached a fake task's window (WM_CLOSE, WM_SYSCOMMAND...), oldest first.
std::vector<ULONG> fake_task_messages(HWND task);
// The commands (SC_*) of the WM_SYSCOMMAND messages among them, oldest first.
std::vector<USHORT> fake_task_syscommands(HWND task);
// The task's entry as the desktop now lists it (after changes of its flags).
win::SwitchEntry fake_task_entry(HWND task);

// Monitors: their work areas in screen coordinates (none, the start: the whole screen is
// one monitor without panels).
void set_work_areas(const std::vector<RECTL>& areas);

// The clipboard's text.
std::string clipboard_text();

}  // namespace tvx::headless
