// Another program on the test display, written against Xlib directly, for what no stock
// client does: windows with hostile properties, windows that vanish, a doctored client list.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tvx::x11::testing {

class RawClient {
 public:
  static std::unique_ptr<RawClient> open();  // null without a display
  ~RawClient();

  // A mapped top-level window with this title and these raw _NET_WM_ICON items (none when
  // empty); its id.
  unsigned long window(const std::string& title, const std::vector<unsigned long>& icon_items);
  void destroy(unsigned long window);
  // A panel along the top of the screen, `height` pixels high, that keeps that room for
  // itself (a dock window with a strut); its id.
  unsigned long panel(int height);
  // Overwrites the root's _NET_CLIENT_LIST (normally the window manager's to keep).
  void set_client_list(const std::vector<unsigned long>& windows);
  // Overwrites the root's _NET_ACTIVE_WINDOW (normally the window manager's to keep).
  void set_active_window(unsigned long window);
  void sync();
  // Returns once the window manager has dealt with everything sent to it so far (false when
  // it did not answer in time). It answers a frame-extents request in order, so its clean-up
  // after an earlier client's windows is done: a new program can get that client's window
  // ids, and a late clean-up would then move or unmap the new windows.
  bool sync_with_window_manager(int timeout_ms = 3000);

 private:
  RawClient() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tvx::x11::testing
