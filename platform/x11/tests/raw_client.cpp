// The raw Xlib client of the tests.
#include "platform/x11/tests/raw_client.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tvx::x11::testing {

struct RawClient::Impl {
  Display* display = nullptr;
};

std::unique_ptr<RawClient> RawClient::open() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return nullptr;
  std::unique_ptr<RawClient> c(new RawClient);
  c->impl_ = std::make_unique<Impl>();
  c->impl_->display = d;
  return c;
}

RawClient::~RawClient() {
  if (impl_) XCloseDisplay(impl_->display);
}

unsigned long RawClient::window(const std::string& title, const std::vector<unsigned long>& icon_items) {
  Display* d = impl_->display;
  const ::Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 10, 10, 60, 40, 0, 0, 0);
  XStoreName(d, w, title.c_str());
  if (!icon_items.empty()) {
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_ICON", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(icon_items.data()), int(icon_items.size()));
  }
  XMapWindow(d, w);
  XSync(d, False);
  return w;
}

void RawClient::destroy(unsigned long window) {
  XDestroyWindow(impl_->display, window);
  XSync(impl_->display, False);
}

void RawClient::set_client_list(const std::vector<unsigned long>& windows) {
  Display* d = impl_->display;
  XChangeProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_CLIENT_LIST", False), XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(windows.data()), int(windows.size()));
  XSync(d, False);
}

void RawClient::sync() { XSync(impl_->display, False); }

}  // namespace tvx::x11::testing
