// The X11 backend's one class, implemented file by file:
//   x11_backend.cpp  connection, lock, loop descriptors, screen, screenshot
//   frames.cpp       our top-level windows on the server (hints, geometry, mapping, painting)
//   events.cpp       the event pump: input, exposure, window-manager requests, a dead server
//   stacking.cpp     z-order, window above, pointer, capture, the active window
//   clipboard.cpp    owning and reading the CLIPBOARD selection
//   desktop.cpp      other programs' windows: switch list, foreign messages, their icons
// Lock rule: mutex_ guards every Xlib call and every member below; it is the innermost lock
// of the platform, so nothing of the window core (tree_lock, posting input, handles) is
// called while it is held. Work for the core is collected and done after unlocking.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/gpi/surface.h"
#include "platform/win/backend.h"
#include "platform/win/win.h"
#include "platform/x11/connection.h"
#include "platform/x11/images.h"

namespace tvx::x11 {

// Our record of one top-level window on the server.
struct Top {
  HWND hwnd = 0;
  ::Window xid = 0;
  win::TopKind kind = win::TopKind::Frame;
  ULONG frame_flags = 0;
  HWND owner = 0;
  bool kind_applied = false;
  bool override_redirect = true;  // true while unmapped and for pop-ups: no window manager involved
  bool mapped = false;
  bool skip_taskbar = false;
  HPOINTER icon = 0;                  // the icon published as _NET_WM_ICON
  LONG x = 0, y = 0, cx = 0, cy = 0;  // the core's geometry, lower-left origin
  std::optional<XRectangle> hinted;   // the geometry WM_NORMAL_HINTS last gave
  unsigned long placed_serial = 0;    // the request that last moved or sized the window
  std::deque<std::pair<int, int>> requested;  // X positions asked for and not yet seen applied
  gpi::Surface* surface = nullptr;    // the core's, valid until top_destroyed
  WindowImage image;
  std::optional<gpi::PixelRect> exposed;  // X orientation, gathered until the last Expose
  // Whether the pointer is off the window: from its crossing events, else asked once.
  std::optional<bool> pointer_off;
};

// What we know of a window in the switch list (another program's; of ours only the jump
// flag); each part is read again after the window's properties change.
// The parts of a window's _NET_WM_STATE that the switch list and its system menu show.
struct ForeignState {
  bool skip_taskbar = false;  // invisible in the switch list
  bool skip_pager = false;    // not jumpable
  bool hidden = false;        // minimised
  bool maximized = false;     // in both directions
};

struct Foreign {
  std::optional<std::string> title;
  std::optional<PID> pid;
  std::optional<ForeignState> state;
  bool icon_loaded = false;
  HPOINTER icon = 0;  // 32 x 32 bitmap made from _NET_WM_ICON, ours to delete
  ULONG jump = SWL_JUMPABLE;
};

// Work for the window core, done after the lock is released.
struct CoreWork {
  enum Kind { Pointer, Key, Close, DeleteBitmap, ServerGone, Moved } kind;
  win::PointerInput pointer{};
  win::KeyInput key{};
  HWND hwnd = 0;
  HPOINTER bitmap = 0;
  LONG x = 0, y = 0;  // Moved: where the window manager put the frame
};

class X11Backend final : public win::Backend {
 public:
  explicit X11Backend(std::unique_ptr<Connection> connection);
  ~X11Backend() override;

  const char* name() const override { return "x11"; }
  SIZEL screen_size() override;
  std::vector<RECTL> work_areas() override;  // monitors.cpp
  bool draws_decorations() const override { return false; }

  void top_created(const win::TopWindow& w) override;
  void top_destroyed(HWND top) override;
  void top_geometry_changed(const win::TopWindow& w) override;
  void top_visibility_changed(const win::TopWindow& w) override;
  void top_restacked(HWND top, HWND behind) override;
  void top_title_changed(const win::TopWindow& w) override;
  void top_activate(HWND top) override;
  void flush(HWND top, gpi::Surface& surface) override;
  HWND window_above(HWND top) override;
  void set_capture(HWND top) override;
  POINTL pointer_position() override;
  bool pointer_known_outside(HWND top) override;
  HWND active_window() override;

  std::vector<int> wait_fds() override;
  void pump() override;
  bool screenshot(gpi::Surface& out) override;

  void set_clipboard_text(const std::string& text) override;
  std::string clipboard_text() override;

  bool foreign_message(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* result) override;
  std::string foreign_text(HWND hwnd) override;
  PID foreign_process(HWND hwnd) override;
  win::TaskState foreign_task_state(HWND hwnd) override;
  std::shared_ptr<const std::vector<win::SwitchEntry>> switch_entries() override;
  bool switch_to(HSWITCH handle) override;
  bool change_switch_entry(HSWITCH handle, const win::SwitchEntry& entry) override;

  ::Window xid_of(HWND hwnd);

 private:
  // Holds mutex_; on release sends what Xlib buffered and, when Xlib already read events
  // that nobody handled, makes the loop's wake-up descriptor readable.
  class Locked {
   public:
    explicit Locked(X11Backend& b);
    ~Locked();

   private:
    X11Backend& b_;
    std::lock_guard<std::mutex> guard_;
    unsigned long first_request_ = 0;  // the sequence number the section's first request gets
  };

  // x11_backend.cpp
  Display* dpy() const { return c_->display(); }
  bool dead() const { return c_->dead(); }
  POINTL core_point(int root_x, int root_y) const { return POINTL{root_x, screen_.cy - 1 - root_y}; }
  Top* top_by_xid(::Window xid);
  Top* top_by_hwnd(HWND hwnd);

  // frames.cpp
  XRectangle x_rect(const Top& t) const;  // where the window goes on the server
  void apply_kind(Top& t, const win::TopWindow& info);
  void apply_names(Top& t, const win::TopWindow& info);
  void apply_icon(Top& t, HPOINTER icon);
  void apply_skip_taskbar(Top& t, bool skip);
  void place(Top& t);
  // The window manager's word that it moved a managed window (a synthetic ConfigureNotify,
  // in root coordinates): where it put it, told to the core.
  void on_configure(Top& t, int root_x, int root_y, std::vector<CoreWork>& work);
  // WM_STATE of a window of ours changed: a floating frame iconified with its dialog (a
  // window manager iconifies a transient's owner too) is shown again.
  void on_wm_state(Top& t);
  void sync_mapping(Top& t, const win::TopWindow& info);
  void set_managed(Top& t, bool managed);
  void wait_until_released(Top& t);  // after a withdrawal, until the window manager let go  // hands the window to the window manager or takes it back
  void repaint(Top& t, const gpi::PixelRect& r);
  void screen_resized(int width, int height);

  // events.cpp
  bool anything_to_read();  // the server sent something, Xlib holds events, or it hung up
  void handle(XEvent& e, std::vector<CoreWork>& work);
  void on_pointer(const XEvent& e, std::vector<CoreWork>& work);
  void on_crossing(const XEvent& e);
  void on_key(XEvent& e, std::vector<CoreWork>& work);
  void on_expose(const XEvent& e);
  void on_completion(const XEvent& e);
  void on_client_message(const XEvent& e, std::vector<CoreWork>& work);
  void on_property(const XEvent& e, std::vector<CoreWork>& work);
  void run(const std::vector<CoreWork>& work);
  void note_time(Time t) {
    if (t != CurrentTime) last_time_ = t;
  }

  // stacking.cpp
  std::vector<::Window> stacking_order();  // bottom first, managed windows with a WM
  // The last window of the stacking order, read again only after the list changed.
  ::Window stacking_top();
  void raise(::Window xid, bool managed);
  void put_behind(Top& t, ::Window sibling);

  // clipboard.cpp
  void serve_selection(const XSelectionRequestEvent& request);
  std::optional<std::string> convert_selection(Atom target);

  // desktop.cpp
  Foreign& foreign(::Window xid);
  void forget_foreign(::Window xid, std::vector<CoreWork>& work);
  bool alive(::Window xid);
  const std::string& title_of(::Window xid);  // cached until the window's properties change
  PID pid_of(::Window xid);
  const ForeignState& state_of(::Window xid);
  // The process of a client that does not name it (_NET_WM_PID), from the X Resource
  // extension: known for clients on this machine; 0 otherwise.
  PID client_pid(::Window xid);
  // Adds or removes one _NET_WM_STATE atom of another program's window.
  void change_state(::Window xid, Atom state, bool on, Atom second = None);
  void system_command(::Window xid, USHORT command);
  HSWITCH switch_handle(::Window xid);
  ::Window xid_of_switch(HSWITCH handle);
  HPOINTER foreign_icon(::Window xid);
  void activate(::Window xid, long source);
  void close_window(::Window xid);
  void set_skip_taskbar(::Window xid, bool mapped, bool skip);
  // Keeps client_list_, the window manager's _NET_CLIENT_LIST, read again only when the
  // server may have announced a change; true when it was read just now.
  bool refresh_client_list();
  // From the first call on, the root's property changes are reported to the pump.
  void watch_root_properties();

  std::unique_ptr<Connection> c_;
  std::mutex mutex_;
  int pending_fd_ = -1;  // eventfd: readable while Xlib holds events the pump has not seen
  SIZEL screen_{0, 0};
  POINTL last_pointer_{0, 0};
  Time last_time_ = CurrentTime;
  std::unique_ptr<Blitter> blitter_;
  ::Window helper_ = 0;  // unmapped: owns the selection, receives conversions and timestamps
  std::unordered_map<HWND, std::unique_ptr<Top>> tops_;
  std::unordered_map<::Window, Top*> by_xid_;
  ::Window grabbed_ = 0;  // our pointer grab (capture), 0 when none
  bool keyboard_grabbed_ = false;  // with a menu's capture, the keyboard too
  bool server_gone_reported_ = false;
  bool look_next_ = true;                          // the next pump asks the server (after a wait)
  std::chrono::steady_clock::time_point last_look_;  // when the pump last asked

  std::string clipboard_;
  bool own_clipboard_ = false;

  std::unordered_map<::Window, Foreign> foreign_;
  std::map<::Window, HSWITCH> switch_handles_;
  std::optional<std::vector<unsigned long>> client_list_;  // empty until read, or once changed
  bool watching_root_properties_ = false;
  std::optional<::Window> stacking_top_;  // kept while the root's properties are watched
  std::optional<::Window> active_;  // the root's _NET_ACTIVE_WINDOW, kept while watched
  int xres_ = -1;  // the X Resource extension: -1 not asked yet, 0 missing, 1 there
  // The switch list as last built, kept while the client list was not read again, no known
  // window's properties changed (foreign_generation_ counts such changes) and our own
  // task-list frames are the same.
  struct OwnEntry {
    HWND hwnd;
    std::string text;
    HPOINTER icon;
    bool operator==(const OwnEntry&) const = default;
  };
  std::shared_ptr<const std::vector<win::SwitchEntry>> entries_;
  std::vector<OwnEntry> entries_own_;
  uint64_t entries_generation_ = 0;
  uint64_t foreign_generation_ = 1;
  HSWITCH next_switch_ = 1;
};

}  // namespace tvx::x11
