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
  // Overwrites the root's _NET_CLIENT_LIST (normally the window manager's to keep).
  void set_client_list(const std::vector<unsigned long>& windows);
  void sync();

 private:
  RawClient() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tvx::x11::testing
