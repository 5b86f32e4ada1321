// Other programs' windows: the switch list from the window manager's _NET_CLIENT_LIST, their
// titles, processes, icons and task-list state (cached, re-read when their properties
// change), and what the core may ask of them: close, hide, activate, their icon.
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>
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
  ++foreign_generation_;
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
  watch_root_properties();
  client_list_ = read_items(*c_, c_->root(), c_->atoms().NET_CLIENT_LIST, XA_WINDOW, kMaxWindows);
  return true;
}

void X11Backend::watch_root_properties() {
  // From the first use on, the root's property changes say when the lists kept from it
  // must be read again (a program that never asks for them is not woken by them).
  if (watching_root_properties_) return;
  XSelectInput(dpy(), c_->root(), StructureNotifyMask | PropertyChangeMask);
  watching_root_properties_ = true;
  active_.reset();  // read before the watch began: a change since would go unannounced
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
    f.pid = pid.empty() ? client_pid(xid) : static_cast<PID>(pid[0] & 0xFFFFFFFFu);
  }
  return *f.pid;
}

PID X11Backend::client_pid(::Window xid) {
  if (xres_ < 0) {
    int event = 0, error = 0, major = 0, minor = 0;
    xres_ = XResQueryExtension(dpy(), &event, &error) && XResQueryVersion(dpy(), &major, &minor) &&
            (major > 1 || (major == 1 && minor >= 2));
  }
  if (!xres_) return 0;
  // The client that created the window; the server knows its process when it is local.
  XResClientIdSpec spec{xid, XRES_CLIENT_ID_PID_MASK};
  long count = 0;
  XResClientIdValue* values = nullptr;
  ErrorTrap trap(*c_);
  if (XResQueryClientIds(dpy(), 1, &spec, &count, &values) != Success) return 0;
  PID pid = 0;
  for (long i = 0; i < count && !pid; ++i) {
    if (XResGetClientIdType(&values[i]) == XRES_CLIENT_ID_PID) {
      const pid_t p = XResGetClientPid(&values[i]);
      if (p > 0) pid = static_cast<PID>(p);
    }
  }
  XResClientIdsDestroy(count, values);
  return pid;
}

const ForeignState& X11Backend::state_of(::Window xid) {
  Foreign& f = foreign(xid);
  if (!f.state) {
    const Atoms& a = c_->atoms();
    const std::vector<unsigned long> atoms = read_items(*c_, xid, a.NET_WM_STATE, XA_ATOM, 64);
    auto has = [&](Atom atom) { return std::find(atoms.begin(), atoms.end(), atom) != atoms.end(); };
    f.state = ForeignState{has(a.NET_WM_STATE_SKIP_TASKBAR), has(a.NET_WM_STATE_SKIP_PAGER),
                           has(a.NET_WM_STATE_HIDDEN),
                           has(a.NET_WM_STATE_MAXIMIZED_VERT) && has(a.NET_WM_STATE_MAXIMIZED_HORZ)};
  }
  return *f.state;
}

void X11Backend::change_state(::Window xid, Atom state, bool on, Atom second) {
  constexpr long kRemove = 0, kAdd = 1;
  c_->send_to_root(xid, c_->atoms().NET_WM_STATE, on ? kAdd : kRemove, long(state), long(second), kSourcePager);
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

std::shared_ptr<const std::vector<win::SwitchEntry>> X11Backend::switch_entries() {
  // Our own task-list frames, as the core knows them.
  std::vector<OwnEntry> own;
  for (win::TopWindow& w : win::top_windows()) {
    if (w.frame_flags & FCF_TASKLIST) own.push_back(OwnEntry{w.hwnd, std::move(w.text), w.icon});
  }
  struct Listed {
    ::Window xid;
    win::SwitchEntry entry;
  };
  std::vector<Listed> listed;
  std::vector<CoreWork> work;
  uint64_t generation = 0;
  {
    Locked lock(*this);
    // Every window destroyed before a list read now has its notice queued by then.
    const bool read_again = !dead() && refresh_client_list();
    if (read_again) {
      XEvent destroyed;
      while (!dead() && XCheckTypedEvent(dpy(), DestroyNotify, &destroyed)) {
        if (!top_by_xid(destroyed.xdestroywindow.window)) forget_foreign(destroyed.xdestroywindow.window, work);
      }
    } else if (entries_ && entries_generation_ == foreign_generation_ && entries_own_ == own) {
      return entries_;  // nothing announced a change
    }
    // Ours first where the window manager lists them, then ours it does not (hidden).
    std::vector<::Window> order;
    if (!dead() && client_list_) order.assign(client_list_->begin(), client_list_->end());
    for (const OwnEntry& o : own) {
      Top* t = top_by_hwnd(o.hwnd);
      if (t && std::find(order.begin(), order.end(), t->xid) == order.end()) order.push_back(t->xid);
    }
    for (::Window xid : order) {
      win::SwitchEntry e;
      if (Top* t = top_by_xid(xid)) {
        auto o = std::find_if(own.begin(), own.end(), [&](const OwnEntry& x) { return x.hwnd == t->hwnd; });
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
      const ForeignState& state = state_of(xid);
      e.visibility = state.skip_taskbar ? SWL_INVISIBLE : SWL_VISIBLE;
      e.jump = state.skip_pager ? SWL_NOTJUMPABLE : SWL_JUMPABLE;
      listed.push_back(Listed{xid, e});
    }
    // Whatever is no longer listed is forgotten (its icon bitmap deleted).
    std::vector<::Window> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    std::vector<::Window> gone;
    for (const auto& [xid, f] : foreign_) {
      if (!std::binary_search(sorted.begin(), sorted.end(), xid)) gone.push_back(xid);
    }
    for (::Window xid : gone) forget_foreign(xid, work);
    generation = foreign_generation_;
  }
  run(work);
  auto entries = std::make_shared<std::vector<win::SwitchEntry>>();
  entries->reserve(listed.size());
  for (Listed& l : listed) {
    if (!l.entry.hwnd) l.entry.hwnd = win::foreign_handle(l.xid);
    entries->push_back(std::move(l.entry));
  }
  Locked lock(*this);
  // A change announced meanwhile leaves the generations apart: the next call builds again.
  entries_ = entries;
  entries_own_ = std::move(own);
  entries_generation_ = generation;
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
  ++foreign_generation_;
  const bool visibility_known = entry.visibility == SWL_VISIBLE || entry.visibility == SWL_INVISIBLE;
  const bool skip = entry.visibility == SWL_INVISIBLE;
  if (Top* t = top_by_xid(xid)) {
    f.jump = entry.jump;
    if (!visibility_known) return true;
    t->skip_taskbar = skip;
    set_skip_taskbar(xid, t->mapped && !t->override_redirect, skip);
    return true;
  }
  // Another program's window: the window manager keeps both flags in its state, where
  // every task bar and pager sees them. Until it announces the change, the list shows them
  // as asked.
  ForeignState state = state_of(xid);
  if (visibility_known && skip != state.skip_taskbar) {
    change_state(xid, c_->atoms().NET_WM_STATE_SKIP_TASKBAR, skip);
    state.skip_taskbar = skip;
  }
  if ((entry.jump == SWL_JUMPABLE || entry.jump == SWL_NOTJUMPABLE) && (entry.jump == SWL_NOTJUMPABLE) != state.skip_pager) {
    change_state(xid, c_->atoms().NET_WM_STATE_SKIP_PAGER, entry.jump == SWL_NOTJUMPABLE);
    state.skip_pager = entry.jump == SWL_NOTJUMPABLE;
  }
  f.state = state;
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
      system_command(xid, SHORT1FROMMP(mp1));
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

void X11Backend::system_command(::Window xid, USHORT command) {
  const Atoms& a = c_->atoms();
  // Keyboard moving and sizing (directions 10 and 9), as a window menu starts them.
  constexpr long kSizeKeyboard = 9, kMoveKeyboard = 10, kNoButton = 0;
  switch (command) {
    case SC_CLOSE:
      close_window(xid);
      break;
    case SC_HIDE:
    case SC_MINIMIZE:
      c_->send_to_root(xid, a.WM_CHANGE_STATE, IconicState);
      break;
    case SC_RESTORE:
      if (state_of(xid).maximized) change_state(xid, a.NET_WM_STATE_MAXIMIZED_VERT, false, a.NET_WM_STATE_MAXIMIZED_HORZ);
      activate(xid, kSourcePager);  // also brings an iconic window back
      break;
    case SC_MAXIMIZE:
      change_state(xid, a.NET_WM_STATE_MAXIMIZED_VERT, true, a.NET_WM_STATE_MAXIMIZED_HORZ);
      activate(xid, kSourcePager);
      break;
    case SC_MOVE:
    case SC_SIZE:
      activate(xid, kSourcePager);
      c_->send_to_root(xid, a.NET_WM_MOVERESIZE, 0, 0, command == SC_MOVE ? kMoveKeyboard : kSizeKeyboard, kNoButton,
                       kSourcePager);
      break;
    default:
      break;
  }
}

win::TaskState X11Backend::foreign_task_state(HWND hwnd) {
  const ::Window xid = static_cast<::Window>(win::foreign_id(hwnd));
  win::TaskState t;
  Locked lock(*this);
  if (!xid || dead() || !alive(xid)) return t;
  const Atoms& a = c_->atoms();
  const ForeignState& s = state_of(xid);
  const std::vector<unsigned long> iconic = read_items(*c_, xid, a.WM_STATE, a.WM_STATE, 1);
  t.minimized = s.hidden || (!iconic.empty() && iconic[0] == IconicState);
  t.maximized = s.maximized;
  // A window manager that names no allowed actions allows them all.
  const std::vector<unsigned long> allowed = read_items(*c_, xid, a.NET_WM_ALLOWED_ACTIONS, XA_ATOM, 64);
  if (!allowed.empty()) {
    auto has = [&](Atom atom) { return std::find(allowed.begin(), allowed.end(), atom) != allowed.end(); };
    t.can_move = has(a.NET_WM_ACTION_MOVE);
    t.can_size = has(a.NET_WM_ACTION_RESIZE);
    t.can_minimize = has(a.NET_WM_ACTION_MINIMIZE);
    t.can_maximize = has(a.NET_WM_ACTION_MAXIMIZE_HORZ) || has(a.NET_WM_ACTION_MAXIMIZE_VERT);
    t.can_close = has(a.NET_WM_ACTION_CLOSE);
  }
  return t;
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
