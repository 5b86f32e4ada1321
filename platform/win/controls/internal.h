// What the control, menu and dialog files share: the per-window state word, notifying the
// owner, reading keys and pointer positions, the window text kept by the core, and the
// registration of every class of this layer. Each control keeps its state in an object
// hung on its class word from WM_CREATE to WM_DESTROY, used on the window's own thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/win/controls.h"
#include "platform/win/win.h"

namespace tvx::win::ctl {

// The class word that holds a window's state object (after QWL_USER).
constexpr LONG kStateWord = sizeof(void*);
constexpr ULONG kClassWords = sizeof(void*);

template <class T>
T* state(HWND hwnd) {
  return static_cast<T*>(WinQueryWindowPtr(hwnd, kStateWord));
}
template <class T>
T* attach(HWND hwnd) {
  T* s = new T;
  WinSetWindowPtr(hwnd, kStateWord, s);
  return s;
}
template <class T>
void detach(HWND hwnd) {
  T* s = state<T>(hwnd);
  WinSetWindowPtr(hwnd, kStateWord, nullptr);
  delete s;
}

// Sends WM_CONTROL (id, code; data) to the control's owner; answers what the owner answered.
MRESULT notify(HWND control, USHORT code, MPARAM data);
// Posts WM_COMMAND (id, CMDSRC_PUSHBUTTON) to the control's owner.
void post_command(HWND control);

ULONG style_of(HWND hwnd);
ULONG id_of(HWND hwnd);
HWND owner_of(HWND hwnd);
HWND parent_of(HWND hwnd);
RECTL rect_of(HWND hwnd);  // (0, 0, cx, cy)
bool is_class(HWND hwnd, const char* cls);
// The text the core keeps for a window, and setting it without telling the window.
std::string text_of(HWND hwnd);
void store_text(HWND hwnd, const std::string& text);
bool has_focus(HWND hwnd);
bool focus_within(HWND hwnd);  // the focus is hwnd or one of its descendants
void redraw(HWND hwnd);
// Children in creation order (the order they are painted and tabbed in).
std::vector<HWND> children_of(HWND hwnd);

// Editing text (entry fields, the MLE): the offset in a line whose caret place lies nearest
// to x pixels from the line's start; and the window text cut to limit characters (stored
// back when it was longer), returning its length.
size_t offset_at(std::string_view line, LONG x);
size_t text_within(HWND hwnd, size_t limit);

// A WM_CHAR decoded; `up` for key releases, which controls ignore.
struct Key {
  bool up = false;
  USHORT vk = 0;  // VK_* when a virtual key, else 0
  char ch = 0;    // the character when one, else 0
  bool shift = false, ctrl = false, alt = false;
  bool enter() const { return vk == VK_ENTER || vk == VK_NEWLINE || ch == '\r'; }
  bool space() const { return vk == VK_SPACE || ch == ' '; }
  bool escape() const { return vk == VK_ESC || ch == 27; }
  bool tab() const { return vk == VK_TAB || vk == VK_BACKTAB || ch == '\t'; }
};
Key decode_key(MPARAM mp1, MPARAM mp2);
// Pointer messages: the position in window coordinates.
POINTL pointer_at(MPARAM mp1);

// Paints within WM_PAINT: the presentation space and the part to paint.
class Paint {
 public:
  explicit Paint(HWND hwnd);
  ~Paint();
  Paint(const Paint&) = delete;
  Paint& operator=(const Paint&) = delete;
  HPS hps = NULLHANDLE;
  RECTL update{0, 0, 0, 0};
};

// Radio buttons: the run of radio-button siblings a radio button belongs to (itself when
// it stands alone), in creation order.
bool is_radio(HWND hwnd);
std::vector<HWND> radio_group(HWND hwnd);

// A push button with BS_DEFAULT (or made the default with BM_SETDEFAULT).
bool is_default_push_button(HWND hwnd);

// Internal list box style: the drop-down list of a combination box (never takes the focus,
// follows the pointer, chooses on release).
constexpr ULONG kListInPopup = 0x8000;

// Internal entry field style: before the user changes its text the field asks its owner,
// with WM_CONTROL (id, kEntryAccept) and the new text (const std::string*) as mp2; an
// answer of FALSE refuses the change (the spin button's field: digits, its limit, read-only).
constexpr ULONG kEntryAsksOwner = 0x8000;
constexpr USHORT kEntryAccept = 0x7F01;
// The most an entry field holds (EM_SETTEXTLIMIT).
constexpr size_t kMaxEntryLimit = 32767;

// Class registration of this layer (called once by register_builtin_classes).
void register_control_classes();
void register_button_class();
void register_static_class();
void register_entryfield_class();
void register_mle_class();
void register_listbox_class();
void register_combobox_class();
void register_spinbutton_class();
void register_notebook_class();
void register_menu_class();
void register_dialog_class();
void register_msgbox_class();

}  // namespace tvx::win::ctl
