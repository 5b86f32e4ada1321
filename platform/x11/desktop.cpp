// Other programs' windows: the switch list from the window manager's _NET_CLIENT_LIST, their
// titles, processes, icons and task-list state (cached, re-read when their properties
// change), and what the core may ask of them: close, hide, activate, their icon.
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>

#include "platform/gpi/internal.h"
#include "platform/x11/icons.h"
#include "platform/x11/properties.h"
#include "platform/x11/x11_backend.h"

namespace tvx::x11 {
namespace {

constexpr size_t kMaxIconItems = 1u << 20;  // a 1024 x 1024 icon, or several smaller ones
constexpr int kIconSide = 32;
constexpr long kSourcePager = 2;

}  // namespace

Foreign& X11Backend::foreign(::Window xid) {
  auto [it, added] = foreign_.try_emplace(xid);
  if (added && !top_by_xid(xid)) {
    // From now on the server tells us when its properties change or it goes away.
    ErrorTrap trap(*c_);
    XSelectInput(dpy(), xid, PropertyChangeMask | StructureNotifyMask);
  }
  return it->second;
}

void X11Backend::forget_foreign(::Window xid, std::vector<CoreWork>& work) {
  auto it = foreign_.find(xid);
  if (it != foreign_.end()) {
    if (it->second.icon) {
      CoreWork w{CoreWork::DeleteBitmap};
      w.bitmap = it->second.icon;
      work.push_back(w);
    }
    foreign_.erase(it);
  }
  switch_handles_.erase(xid);
}

bool X11Backend::alive(::Window xid) { return read_attributes(*c_, xid).has_value(); }

bool X11Backend::refresh_client_list() {
  // Anything the server sent that the pump has not handled yet may announce a change made
  // before this call (which another program may already have seen): then the list is read
  // again. Idle, both are empty, and the kept list is answered without asking the server.
  if (c_->has_unread_events()) client_list_.reset();
  if (client_list_) return false;
  if (!watching_root_properties_) {
    // From the first use on, the root's property changes say when the list must be read
    // again (a program that never asks for the switch list is not woken by them).
    XSelectInput(dpy(), c_->root(), StructureNotifyMask | PropertyChangeMask);
    watching_root_properties_ = true;
  }
  client_list_ = read_items(*c_, c_->root(), c_->atoms().NET_CLIENT_LIST, XA_WINDOW, kMaxWindows);
  return true;
}

const std::string& X11Backend::title_of(::Window xid) {
  Foreign& f = foreign(xid);
  if (!f.title) f.title = read_title(*c_, xid);
  return *f.title;
}

PID X11Backend::pid_of(::Window xid) {
  Foreign& f = foreign(xid);
  if (!f.pid) {
    const std::vector<unsigned long> pid = read_items(*c_, xid, c_->atoms().NET_WM_PID, XA_CARDINAL, 1);
    f.pid = pid.empty() ? 0 : static_cast<PID>(pid[0] & 0xFFFFFFFFu);
  }
  return *f.pid;
}

bool X11Backend::skips_taskbar(::Window xid) {
  Foreign& f = foreign(xid);
  if (!f.skip_taskbar) {
    const Atoms& a = c_->atoms();
    const std::vector<unsigned long> state = read_items(*c_, xid, a.NET_WM_STATE, XA_ATOM, 64);
    f.skip_taskbar = std::find(state.begin(), state.end(), a.NET_WM_STATE_SKIP_TASKBAR) != state.end();
  }
  return *f.skip_taskbar;
}

HSWITCH X11Backend::switch_handle(::Window xid) {
  auto [it, added] = switch_handles_.try_emplace(xid, next_switch_);
  if (added) ++next_switch_;
  return it->second;
}

::Window X11Backend::xid_of_switch(HSWITCH handle) {
  for (const auto& [xid, h] : switch_handles_) {
    if (h == handle) return xid;
  }
  return 0;
}

HPOINTER X11Backend::foreign_icon(::Window xid) {
  Foreign& f = foreign(xid);
  if (f.icon_loaded) return f.icon;
  f.icon_loaded = true;
  const std::vector<unsigned long> items = read_items(*c_, xid, c_->atoms().NET_WM_ICON, XA_CARDINAL, kMaxIconItems);
  if (std::optional<gpi::Surface> icon = icon_from_items(items.data(), items.size(), kIconSide)) {
    f.icon = gpi::create_bitmap_from(*icon);
  }
  return f.icon;
}

void X11Backend::activate(::Window xid, long source) {
  c_->send_to_root(xid, c_->atoms().NET_ACTIVE_WINDOW, source, long(last_time_), 0);
}

void X11Backend::close_window(::Window xid) {
  const Atoms& a = c_->atoms();
  if (c_->wm_running()) {
    c_->send_to_root(xid, a.NET_CLOSE_WINDOW, long(last_time_), kSourcePager);
    return;
  }
  // Without a window manager: the polite request, if the window understands it.
  Atom* protocols = nullptr;
  int count = 0;
  ErrorTrap trap(*c_);
  if (!XGetWMProtocols(dpy(), xid, &protocols, &count)) return;
  const bool polite = std::find(protocols, protocols + count, a.WM_DELETE_WINDOW) != protocols + count;
  XFree(protocols);
  if (!polite) return;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = xid;
  e.xclient.message_type = a.WM_PROTOCOLS;
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(a.WM_DELETE_WINDOW);
  e.xclient.data.l[1] = long(last_time_);
  XSendEvent(dpy(), xid, False, NoEventMask, &e);
}

void X11Backend::set_skip_taskbar(::Window xid, bool managed, bool skip) {
  const Atoms& a = c_->atoms();
  if (managed) {
    constexpr long kRemove = 0, kAdd = 1;
    c_->send_to_root(xid, a.NET_WM_STATE, skip ? kAdd : kRemove, long(a.NET_WM_STATE_SKIP_TASKBAR),
                     long(a.NET_WM_STATE_SKIP_PAGER), kSourcePager);
    return;
  }
  // Not (yet) managed: the window manager reads the state when the window is mapped.
  if (skip) {
    write_items(*c_, xid, a.NET_WM_STATE, XA_ATOM, {a.NET_WM_STATE_SKIP_TASKBAR, a.NET_WM_STATE_SKIP_PAGER});
  } else {
    XDeleteProperty(dpy(), xid, a.NET_WM_STATE);
  }
}

std::vector<win::SwitchEntry> X11Backend::switch_entries() {
  // Our own task-list frames, as the core knows them.
  struct Own {
    HWND hwnd;
    std::string text;
    HPOINTER icon;
  };
  std::vector<Own> own;
  for (win::TopWindow& w : win::top_windows()) {
    if (w.frame_flags & FCF_TASKLIST) own.push_back(Own{w.hwnd, std::move(w.text), w.icon});
  }
  struct Listed {
    ::Window xid;
    win::SwitchEntry entry;
  };
  std::vector<Listed> listed;
  std::vector<CoreWork> work;
  {
    Locked lock(*this);
    // Every window destroyed before a list read now has its notice queued by then.
    if (!dead() && refresh_client_list()) {
      XEvent destroyed;
      while (!dead() && XCheckTypedEvent(dpy(), DestroyNotify, &destroyed)) {
        if (!top_by_xid(destroyed.xdestroywindow.window)) forget_foreign(destroyed.xdestroywindow.window, work);
      }
    }
    // Ours first where the window manager lists them, then ours it does not (hidden).
    std::vector<::Window> order;
    if (!dead() && client_list_) order.assign(client_list_->begin(), client_list_->end());
    for (const Own& o : own) {
      Top* t = top_by_hwnd(o.hwnd);
      if (t && std::find(order.begin(), order.end(), t->xid) == order.end()) order.push_back(t->xid);
    }
    for (::Window xid : order) {
      win::SwitchEntry e;
      if (Top* t = top_by_xid(xid)) {
        auto o = std::find_if(own.begin(), own.end(), [&](const Own& x) { return x.hwnd == t->hwnd; });
        if (o == own.end()) continue;  // a window of ours that is not in the task list
        e.handle = switch_handle(xid);
        e.hwnd = t->hwnd;
        e.pid = static_cast<PID>(getpid());
        e.title = o->text;
        e.icon = o->icon;
        e.visibility = t->skip_taskbar ? SWL_INVISIBLE : SWL_VISIBLE;
        e.jump = foreign(xid).jump;
        listed.push_back(Listed{xid, e});
        continue;
      }
      e.handle = switch_handle(xid);
      if (!foreign(xid).title && !alive(xid)) {  // vanished since the window manager listed it
        forget_foreign(xid, work);
        continue;
      }
      e.title = title_of(xid);
      e.pid = pid_of(xid);
      e.icon = foreign_icon(xid);
      e.visibility = skips_taskbar(xid) ? SWL_INVISIBLE : SWL_VISIBLE;
      e.jump = foreign(xid).jump;
      listed.push_back(Listed{xid, e});
    }
    // Whatever is no longer listed is forgotten (its icon bitmap deleted).
    std::vector<::Window> gone;
    for (const auto& [xid, f] : foreign_) {
      if (std::find(order.begin(), order.end(), xid) == order.end()) gone.push_back(xid);
    }
    for (::Window xid : gone) forget_foreign(xid, work);
  }
  run(work);
  std::vector<win::SwitchEntry> entries;
  for (Listed& l : listed) {
    if (!l.entry.hwnd) l.entry.hwnd = win::foreign_handle(l.xid);
    entries.push_back(std::move(l.entry));
  }
  return entries;
}

bool X11Backend::switch_to(HSWITCH handle) {
  Locked lock(*this);
  const ::Window xid = xid_of_switch(handle);
  if (!xid || !alive(xid)) return false;
  if (Top* t = top_by_xid(xid); t && !t->mapped) return true;  // a hidden window of ours: nothing to raise
  activate(xid, kSourcePager);
  return true;
}

bool X11Backend::change_switch_entry(HSWITCH handle, const win::SwitchEntry& entry) {
  Locked lock(*this);
  const ::Window xid = xid_of_switch(handle);
  if (!xid || !alive(xid)) return false;
  Foreign& f = foreign(xid);
  f.jump = entry.jump;
  if (entry.visibility != SWL_VISIBLE && entry.visibility != SWL_INVISIBLE) return true;
  const bool skip = entry.visibility == SWL_INVISIBLE;
  if (Top* t = top_by_xid(xid)) {
    t->skip_taskbar = skip;
    set_skip_taskbar(xid, t->mapped && !t->override_redirect, skip);
  } else {
    set_skip_taskbar(xid, true, skip);
    f.skip_taskbar = skip;  // as asked; re-read once the window manager has changed it
  }
  return true;
}

bool X11Backend::foreign_message(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM, MRESULT* result) {
  const ::Window xid = static_cast<::Window>(win::foreign_id(hwnd));
  if (result) *result = nullptr;
  Locked lock(*this);
  if (!xid || !alive(xid)) return false;
  switch (msg) {
    case WM_CLOSE:
      close_window(xid);
      break;
    case WM_SYSCOMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case SC_CLOSE:
          close_window(xid);
          break;
        case SC_HIDE:
        case SC_MINIMIZE:
          c_->send_to_root(xid, c_->atoms().WM_CHANGE_STATE, IconicState);
          break;
        case SC_RESTORE:
          activate(xid, kSourcePager);
          break;
        default:
          break;
      }
      break;
    case WM_ACTIVATE:
      if (LONGFROMMP(mp1)) activate(xid, kSourcePager);
      break;
    case WM_QUERYICON:
      if (result) *result = reinterpret_cast<MRESULT>(foreign_icon(xid));
      break;
    default:
      break;
  }
  return true;
}

std::string X11Backend::foreign_text(HWND hwnd) {
  const ::Window xid = static_cast<::Window>(win::foreign_id(hwnd));
  Locked lock(*this);
  if (!xid || dead()) return std::string();
  return title_of(xid);
}

PID X11Backend::foreign_process(HWND hwnd) {
  const ::Window xid = static_cast<::Window>(win::foreign_id(hwnd));
  Locked lock(*this);
  if (!xid || dead()) return 0;
  return pid_of(xid);
}

}  // namespace tvx::x11
