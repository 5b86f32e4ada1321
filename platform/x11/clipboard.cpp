// The CLIPBOARD selection: we own it while our text is the clipboard's and hand it out as
// UTF8_STRING or STRING; reading another owner's text converts the selection to our
// helper window and waits (bounded) for the answer, also in increments (INCR).
#include <X11/Xatom.h>

#include <chrono>

#include "platform/x11/properties.h"
#include "platform/x11/x11_backend.h"

namespace tvx::x11 {
namespace {

using std::chrono::steady_clock;

// A program that takes longer than this to answer leaves the clipboard empty for us.
constexpr auto kAnswerTime = std::chrono::seconds(2);
constexpr size_t kMaxText = 16u << 20;

}  // namespace

void X11Backend::set_clipboard_text(const std::string& text) {
  Locked lock(*this);
  clipboard_ = text;
  if (dead()) return;
  const Time t = last_time_ != CurrentTime ? last_time_ : c_->server_time(helper_);
  XSetSelectionOwner(dpy(), c_->atoms().CLIPBOARD, helper_, t);
  own_clipboard_ = XGetSelectionOwner(dpy(), c_->atoms().CLIPBOARD) == helper_;
}

void X11Backend::serve_selection(const XSelectionRequestEvent& request) {
  const Atoms& a = c_->atoms();
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.time = request.time;
  reply.xselection.property = None;  // refused unless filled in below
  // Old clients name no property: the target's name serves as one.
  const Atom property = request.property != None ? request.property : request.target;
  // Without INCR a reply must fit one request.
  long max_request = XExtendedMaxRequestSize(dpy());
  if (max_request == 0) max_request = XMaxRequestSize(dpy());
  const size_t max_bytes = size_t(max_request) * 4 - 1024;

  ErrorTrap trap(*c_);  // the requestor may vanish before we answer
  if (request.selection == a.CLIPBOARD && own_clipboard_ && request.owner == helper_) {
    if (request.target == a.TARGETS) {
      write_items(*c_, request.requestor, property, XA_ATOM, {a.TARGETS, a.UTF8_STRING, XA_STRING});
      reply.xselection.property = property;
    } else if (request.target == a.UTF8_STRING || request.target == XA_STRING) {
      const std::string data = request.target == XA_STRING ? to_latin1(clipboard_) : to_utf8(clipboard_);
      if (data.size() <= max_bytes) {
        write_bytes(*c_, request.requestor, property, request.target, data);
        reply.xselection.property = property;
      }
    }
  }
  XSendEvent(dpy(), request.requestor, False, NoEventMask, &reply);
}

std::string X11Backend::clipboard_text() {
  Locked lock(*this);
  if (dead()) return own_clipboard_ ? clipboard_ : std::string();
  const ::Window owner = XGetSelectionOwner(dpy(), c_->atoms().CLIPBOARD);
  if (owner == helper_) return clipboard_;
  own_clipboard_ = false;
  if (owner == None) return std::string();
  if (auto text = convert_selection(c_->atoms().UTF8_STRING)) return to_utf8(*text);
  if (auto text = convert_selection(XA_STRING)) return latin1_to_utf8(*text);
  return std::string();
}

std::optional<std::string> X11Backend::convert_selection(Atom target) {
  const Atoms& a = c_->atoms();
  XDeleteProperty(dpy(), helper_, a.TAVIX_SELECTION);
  XConvertSelection(dpy(), a.CLIPBOARD, target, a.TAVIX_SELECTION, helper_, last_time_);

  auto deadline = steady_clock::now() + kAnswerTime;
  XEvent e;
  for (;;) {
    if (dead() || steady_clock::now() >= deadline) return std::nullopt;
    if (XCheckTypedWindowEvent(dpy(), helper_, SelectionNotify, &e)) break;
    c_->wait_readable(10);
  }
  if (e.xselection.property == None) return std::nullopt;  // the owner refused that form

  Atom type = None;
  std::optional<std::string> data = read_bytes(*c_, helper_, a.TAVIX_SELECTION, AnyPropertyType, kMaxText, &type);
  XDeleteProperty(dpy(), helper_, a.TAVIX_SELECTION);
  if (type != a.INCR) return data;

  // In increments: each deletion of the property asks for the next piece; an empty piece ends it.
  std::string all;
  deadline = steady_clock::now() + kAnswerTime;
  for (;;) {
    if (dead() || steady_clock::now() >= deadline) return std::nullopt;
    if (!XCheckTypedWindowEvent(dpy(), helper_, PropertyNotify, &e)) {
      c_->wait_readable(10);
      continue;
    }
    if (e.xproperty.atom != a.TAVIX_SELECTION || e.xproperty.state != PropertyNewValue) continue;
    std::optional<std::string> piece = read_bytes(*c_, helper_, a.TAVIX_SELECTION, AnyPropertyType, kMaxText);
    XDeleteProperty(dpy(), helper_, a.TAVIX_SELECTION);
    if (!piece || piece->empty()) return all;
    if (all.size() + piece->size() > kMaxText) return std::nullopt;
    all += *piece;
    deadline = steady_clock::now() + kAnswerTime;
  }
}

}  // namespace tvx::x11
