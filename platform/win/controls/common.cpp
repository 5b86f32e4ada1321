// Helpers every control uses (notifying the owner, keys, pointer positions, texts, radio
// groups), WinSetWindowBits, and the registration of this layer's window classes.
#include <cstdlib>
#include <mutex>

#include "platform/win/controls/internal.h"
#include "platform/win/controls/style_painter.h"
#include "platform/win/core/frame_metrics.h"
#include "platform/win/core/internal.h"

namespace tvx::win::ctl {

// Sends WM_CONTROL to the owner and waits for its answer: mp1 carries the control's id in its low
// half and the notification code in its high half. Without an owner it returns nullptr, which a
// caller such as the entry field's owner check reads as a refusal.
MRESULT notify(HWND control, USHORT code, MPARAM data) {
  const HWND owner = owner_of(control);
  if (!owner) return nullptr;
  return WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(USHORT(id_of(control)), code), data);
}

// Posts rather than sends, so the owner handles the command only after the current message
// returns; mp2 names the source as CMDSRC_PUSHBUTTON.
void post_command(HWND control) {
  const HWND owner = owner_of(control);
  if (owner) WinPostMsg(owner, WM_COMMAND, MPFROMSHORT(USHORT(id_of(control))), MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE));
}

ULONG style_of(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE); }
ULONG id_of(HWND hwnd) { return WinQueryWindowUShort(hwnd, QWS_ID); }
HWND owner_of(HWND hwnd) { return WinQueryWindow(hwnd, QW_OWNER); }
HWND parent_of(HWND hwnd) { return WinQueryWindow(hwnd, QW_PARENT); }

// Starts zeroed, so a failed query leaves an empty rectangle.
RECTL rect_of(HWND hwnd) {
  RECTL r{0, 0, 0, 0};
  WinQueryWindowRect(hwnd, &r);
  return r;
}

bool is_class(HWND hwnd, const char* cls) {
  Window* w = find(hwnd);
  std::lock_guard lock(tree_lock());
  return w && w->class_name == cls;
}

// Copies the text while holding the tree lock; an unknown handle yields an empty string.
std::string text_of(HWND hwnd) {
  Window* w = find(hwnd);
  std::lock_guard lock(tree_lock());
  return w ? w->text : std::string();
}

void store_text(HWND hwnd, const std::string& text) {
  Window* w = find(hwnd);
  std::lock_guard lock(tree_lock());
  if (w) w->text = text;
}

// Picks the character boundary whose pixel offset lies closest to x. Only a strictly smaller
// distance replaces the best, so a tie keeps the earlier boundary, and x <= 0 gives 0. Example, 6
// pixels a character, x = 10: boundary 0 is 10 away, 1 is 4, 2 is 2 and 3 is 8, so the result is
// 2.
size_t offset_at(std::string_view line, LONG x) {
  size_t best = 0;
  LONG best_dist = std::abs(x);
  for (size_t i = 1; i <= line.size(); ++i) {
    const LONG d = std::abs(x - style::text_width(line.substr(0, i)));
    if (d < best_dist) {
      best = i;
      best_dist = d;
    }
  }
  return best;
}

// Cuts the stored text to `limit` characters, writing it back only when it was longer, and returns
// the length that remains.
size_t text_within(HWND hwnd, size_t limit) {
  std::string t = text_of(hwnd);
  if (t.size() > limit) {
    t.resize(limit);
    store_text(hwnd, t);
  }
  return t.size();
}

bool has_focus(HWND hwnd) { return hwnd && WinQueryFocus(HWND_DESKTOP) == hwnd; }

bool focus_within(HWND hwnd) {
  const HWND focus = WinQueryFocus(HWND_DESKTOP);
  return focus && WinIsChild(focus, hwnd);
}

void redraw(HWND hwnd) { WinInvalidateRect(hwnd, nullptr, FALSE); }

// Handles are copied under the lock, so callers can use them after it is released; children being
// destroyed are left out.
std::vector<HWND> children_of(HWND hwnd) {
  std::vector<HWND> out;
  Window* w = find(hwnd);
  std::lock_guard lock(tree_lock());
  if (!w) return out;
  for (Window* c : w->children) {
    if (!c->destroying) out.push_back(c->handle);
  }
  return out;
}

// Character codes of 256 and above are dropped, leaving `ch` at its default. Shift+Tab becomes
// VK_BACKTAB, so controls check one key code for a backward tab.
Key decode_key(MPARAM mp1, MPARAM mp2) {
  Key k;
  const USHORT flags = SHORT1FROMMP(mp1);
  k.up = flags & KC_KEYUP;
  k.shift = flags & KC_SHIFT;
  k.ctrl = flags & KC_CTRL;
  k.alt = flags & KC_ALT;
  if (flags & KC_VIRTUALKEY) k.vk = SHORT2FROMMP(mp2);
  if (flags & KC_CHAR) {
    const USHORT c = SHORT1FROMMP(mp2);
    if (c < 256) k.ch = char(c);
  }
  if (k.vk == VK_TAB && k.shift) k.vk = VK_BACKTAB;
  return k;
}

// Reads the coordinates as signed 16-bit values, so a captured pointer left of or below the window
// gives negative numbers.
POINTL pointer_at(MPARAM mp1) { return POINTL{SHORT(SHORT1FROMMP(mp1)), SHORT(SHORT2FROMMP(mp1))}; }

Paint::Paint(HWND hwnd) { hps = WinBeginPaint(hwnd, NULLHANDLE, &update); }
Paint::~Paint() {
  if (hps) WinEndPaint(hps);
}

bool is_radio(HWND hwnd) {
  if (!is_class(hwnd, WC_BUTTON)) return false;
  const ULONG kind = style_of(hwnd) & BS_PRIMARYSTYLES;
  return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

// Walks back from hwnd while the current button lacks WS_GROUP and the previous sibling is a radio
// button, then forward over radio buttons without WS_GROUP. Example: siblings R1 (WS_GROUP), R2,
// R3, a push button, R4; for R3 this gives R1, R2, R3. A button that is not a radio button gives
// an empty group.
std::vector<HWND> radio_group(HWND hwnd) {
  if (!is_radio(hwnd)) return {};
  const std::vector<HWND> sibs = children_of(parent_of(hwnd));
  size_t at = 0;
  while (at < sibs.size() && sibs[at] != hwnd) ++at;
  if (at == sibs.size()) return {hwnd};
  size_t first = at;
  while (first > 0 && !(style_of(sibs[first]) & WS_GROUP) && is_radio(sibs[first - 1])) --first;
  std::vector<HWND> group{sibs[first]};
  for (size_t i = first + 1; i < sibs.size() && is_radio(sibs[i]) && !(style_of(sibs[i]) & WS_GROUP); ++i) {
    group.push_back(sibs[i]);
  }
  return group;
}

// Also hands the style painter's frame decorations to the frames.
void register_control_classes() {
  register_button_class();
  register_static_class();
  register_entryfield_class();
  register_mle_class();
  register_listbox_class();
  register_combobox_class();
  register_spinbutton_class();
  register_notebook_class();
  register_menu_class();
  register_dialog_class();
  register_msgbox_class();
  set_frame_painter(style::frame_decorations);
}

}  // namespace tvx::win::ctl

using namespace tvx::win;

// Only the bits in `mask` change: (before & ~mask) | (bits & mask). It returns FALSE only when the
// first write fails.
BOOL WinSetWindowBits(HWND hwnd, LONG index, ULONG bits, ULONG mask) {
  const ULONG before = WinQueryWindowULong(hwnd, index);
  const ULONG after = (before & ~mask) | (bits & mask);
  if (!WinSetWindowULong(hwnd, index, after)) return FALSE;
  if (index == QWL_STYLE && after != before) {
    // Visibility and enabling go through their own calls so that the tree learns of them.
    if ((after ^ before) & WS_VISIBLE) {
      // Puts the old visibility bit back so that WinShowWindow sees a real change and sets the bit
      // itself.
      WinSetWindowULong(hwnd, index, after ^ WS_VISIBLE);
      WinShowWindow(hwnd, (after & WS_VISIBLE) != 0);
    }
    if ((after ^ before) & WS_DISABLED) {
      WinSetWindowULong(hwnd, index, (after & ~WS_DISABLED) | (before & WS_DISABLED));
      WinEnableWindow(hwnd, (after & WS_DISABLED) == 0);
    }
    ctl::redraw(hwnd);
  }
  return TRUE;
}
