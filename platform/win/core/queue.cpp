// Anchor blocks and message queues: posting, sending (also across threads, answering
// sends made to the waiting thread so that a send back never deadlocks), and the
// WinGetMsg loop that also produces input, paint and timer messages.
#include <algorithm>
#include <cstring>

#include "platform/time/clock.h"
#include "platform/win/core/internal.h"

namespace tvx::win {
namespace {

// Every live queue, used by WinPostQueueMsg lookups and to pick the display owner. Queue handles
// are handed out in sequence from next.
struct QueueTable {
  std::vector<Queue*> queues;  // guarded by scheduler_lock()
  HMQ next = 0x100;
};

QueueTable& queues() {
  static QueueTable* t = new QueueTable;
  return *t;
}

// The calling thread's queue and anchor block, set by WinCreateMsgQueue and WinInitialize; null or
// 0 until then.
thread_local Queue* current_queue = nullptr;
thread_local HAB current_hab = 0;

// A zero filter matches any window. first and last both 0 match any message; otherwise the range
// is inclusive, e.g. 5..9 matches 5 and 9.
bool matches(const QMSG& m, HWND filter, ULONG first, ULONG last) {
  if (filter && m.hwnd != filter) return false;
  if (first == 0 && last == 0) return true;
  return m.msg >= first && m.msg <= last;
}

// Cut to 32 bits for the QMSG time field; it wraps after about 49.7 days of uptime.
ULONG now_ms() { return static_cast<ULONG>(clock().uptime_ms()); }

// Takes the next message that does not need a window procedure run first: posted messages,
// then (outside the lock) input turned into posted messages, paint, then timers.
bool take_message(Queue* q, QMSG* out, HWND filter, ULONG first, ULONG last, bool remove) {
  // Sends are answered before each look at the posted messages. Handling an input event can post
  // messages, so the loop looks again after each one.
  for (;;) {
    run_incoming_sends(q);
    PendingInput input;
    bool have_input = false;
    {
      std::lock_guard lock(scheduler_lock());
      for (auto it = q->posted.begin(); it != q->posted.end(); ++it) {
        if (matches(*it, filter, first, last)) {
          *out = *it;
          // A peek without PM_REMOVE leaves the message queued.
          if (remove) q->posted.erase(it);
          return true;
        }
      }
      // Input is taken one event at a time, and only when no posted message matched. It is
      // processed after the scheduler lock is released, because process_input takes the tree lock,
      // which must come first.
      if (!q->input.empty()) {
        input = q->input.front();
        q->input.pop_front();
        have_input = true;
      }
    }
    if (have_input) {
      process_input(input);
      continue;
    }
    break;
  }
  // WM_PAINT is synthesized, not queued. It comes back on each call until the window's invalid
  // area is cleared.
  if (Window* w = next_to_paint(q)) {
    QMSG m{w->handle, WM_PAINT, nullptr, nullptr, now_ms(), {}, 0};
    if (matches(m, filter, first, last)) {
      *out = m;
      return true;
    }
  }
  std::lock_guard lock(scheduler_lock());
  const uint64_t now = clock().uptime_ms();
  for (Timer& t : q->timers) {
    // At most one WM_TIMER per call, taken from the first due timer in list order. Example: period
    // 100, due 1000, checked at 1350; the next due time is max(1100, 1351) = 1351.
    if (t.due_ms > now) continue;
    QMSG m{t.hwnd, WM_TIMER, MPFROMLONG(t.id), nullptr, static_cast<ULONG>(now), {}, 0};
    if (!matches(m, filter, first, last)) continue;
    // A late timer fires once, not once per missed period.
    if (remove) t.due_ms = std::max(t.due_ms + t.period_ms, now + 1);
    *out = m;
    return true;
  }
  // Nothing is waiting: WinGetMsg then sleeps, and WinPeekMsg reports FALSE.
  return false;
}

// Earliest deadline among the queue's timers, empty when it has none. The caller holds
// scheduler_lock().
std::optional<uint64_t> next_timer_due(Queue* q) {
  std::optional<uint64_t> due;
  for (const Timer& t : q->timers) {
    if (!due || t.due_ms < *due) due = t.due_ms;
  }
  return due;
}

void flush_surfaces(Queue* q) {
  // The surfaces belong to this thread's windows: only this thread resizes or frees them.
  std::vector<std::pair<HWND, gpi::Surface*>> tops;
  {
    std::lock_guard lock(tree_lock());
    for (Window* w : desktop()->children) {
      if (w->queue == q && w->surface && w->surface->has_damage()) tops.emplace_back(w->handle, w->surface.get());
    }
  }
  // Only damaged surfaces are sent, and the backend call runs after the tree lock is released.
  for (auto [hwnd, surface] : tops) backend().flush(hwnd, *surface);
}

}  // namespace

Queue* this_queue() { return current_queue; }

// The procedure and handle are copied under the tree lock, and the call runs with no lock held. A
// window being destroyed gets only WM_DESTROY; a window without a procedure gets WinDefWindowProc.
MRESULT call_proc(Window* w, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (!w || w->foreign) return nullptr;
  PFNWP proc;
  HWND h;
  {
    std::lock_guard lock(tree_lock());
    if (w->destroying && msg != WM_DESTROY) return nullptr;
    proc = w->proc;
    h = w->handle;
  }
  return proc ? proc(h, msg, mp1, mp2) : WinDefWindowProc(h, msg, mp1, mp2);
}

bool post(Window* w, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (!w) return false;
  if (w->foreign) {
    MRESULT ignored;
    return backend().foreign_message(w->handle, msg, mp1, mp2, &ignored);
  }
  // after_the_locks is declared before the locks, so it is destroyed after both of them are
  // released.
  tvx::HeldWakes after_the_locks;
  std::lock_guard tree(tree_lock());
  // Posting to a window being destroyed, or to one without a queue, fails and queues nothing.
  if (w->destroying || !w->queue) return false;
  std::lock_guard lock(scheduler_lock());
  w->queue->posted.push_back(QMSG{w->handle, msg, mp1, mp2, now_ms(), {}, 0});
  wake_locked(w->queue->slot);
  return true;
}

// Runs on the receiving thread. Each message is taken under the lock and handled with no lock
// held. The result is then stored under the lock and the sender is woken.
void run_incoming_sends(Queue* q) {
  for (;;) {
    SentMessage* s = nullptr;
    {
      std::lock_guard lock(scheduler_lock());
      if (q->sent.empty()) return;
      s = q->sent.front();
      q->sent.pop_front();
    }
    // If the target was destroyed meanwhile, find() returns null and the sender gets a null
    // result.
    const MRESULT r = call_proc(find(s->hwnd), s->msg, s->mp1, s->mp2);
    std::lock_guard lock(scheduler_lock());
    s->result = r;
    s->done = true;
    wake_locked(s->sender);
  }
}

// Targets on the same thread or without a queue are called directly. Otherwise the message is
// queued on the target thread and this thread waits, still answering sends made to it. Two threads
// sending to each other therefore both finish.
MRESULT send(Window* w, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (!w) return nullptr;
  if (w->foreign) {
    MRESULT r = nullptr;
    backend().foreign_message(w->handle, msg, mp1, mp2, &r);
    return r;
  }
  Queue* mine = this_queue();
  Queue* target;
  {
    std::lock_guard lock(tree_lock());
    target = w->queue;
  }
  if (!target || target == mine) return call_proc(w, msg, mp1, mp2);

  // s lives on this stack; the loop below returns only once done is set, after the receiver's last
  // use of it.
  SentMessage s{w->handle, msg, mp1, mp2};
  s.sender = this_thread_slot();
  {
    tvx::HeldWakes after_the_locks;
    std::lock_guard tree(tree_lock());
    // A window already being destroyed gets no send, and the result is null.
    if (w->destroying) return nullptr;
    std::lock_guard lock(scheduler_lock());
    target->sent.push_back(&s);
    wake_locked(target->slot);
  }
  for (;;) {
    // Wakes when this message is answered or when another thread sends to this one.
    wait_until([&] { return s.done || (mine && !mine->sent.empty()); });
    {
      std::lock_guard lock(scheduler_lock());
      if (s.done) return s.result;
    }
    if (mine) run_incoming_sends(mine);
  }
}

// The receiving thread went away: answer what was sent to it so that no sender hangs.
static void abandon_sends(Queue* q) {
  // Senders are released with their result left at its null default.
  std::lock_guard lock(scheduler_lock());
  for (SentMessage* s : q->sent) {
    s->done = true;
    wake_locked(s->sender);
  }
  q->sent.clear();
}

}  // namespace tvx::win

using namespace tvx::win;

// The anchor block is the thread's slot pointer, so repeated calls on one thread return the same
// value.
HAB WinInitialize(ULONG) {
  tvx::track_this_thread();
  if (!current_hab) current_hab = reinterpret_cast<HAB>(tvx::this_thread_slot());
  return current_hab;
}

BOOL WinTerminate(HAB) { return TRUE; }

HMQ WinCreateMsgQueue(HAB hab, LONG) {
  // A second call on the same thread returns the existing queue.
  if (current_queue) return current_queue->handle;
  auto* q = new Queue;
  q->hab = hab ? hab : WinInitialize(0);
  q->slot = tvx::this_thread_slot();
  {
    std::lock_guard lock(tvx::scheduler_lock());
    q->handle = queues().next++;
    // The first queue created while no other queue owns the display becomes the owner. It is the
    // only one that pumps the backend, waits on its descriptors and flushes surfaces.
    q->owns_display = std::none_of(queues().queues.begin(), queues().queues.end(), [](Queue* o) { return o->owns_display; });
    queues().queues.push_back(q);
  }
  current_queue = q;
  return q->handle;
}

// Only the calling thread's own queue can be destroyed. Its top-level and object windows are
// destroyed first, then waiting senders are released, and finally the queue is unlisted and freed.
BOOL WinDestroyMsgQueue(HMQ hmq) {
  Queue* q = current_queue;
  if (!q || q->handle != hmq) return FALSE;
  // Windows still owned by this thread go first.
  std::vector<HWND> left;
  {
    std::lock_guard lock(tree_lock());
    for (Window* w : desktop()->children) {
      if (w->queue == q) left.push_back(w->handle);
    }
    for (Window* w : object_window()->children) {
      if (w->queue == q) left.push_back(w->handle);
    }
  }
  for (HWND h : left) WinDestroyWindow(h);
  abandon_sends(q);
  {
    std::lock_guard lock(tvx::scheduler_lock());
    auto& all = queues().queues;
    all.erase(std::remove(all.begin(), all.end(), q), all.end());
  }
  current_queue = nullptr;
  delete q;
  return TRUE;
}

HAB WinQueryAnchorBlock(HWND hwnd) {
  Window* w = find(hwnd);
  // Unknown or queueless windows report the calling thread's anchor block.
  if (!w || !w->queue) return current_hab;
  return w->queue->hab;
}

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // A null window posts to the caller's own queue as a message without a window.
  if (hwnd == NULLHANDLE) return WinPostQueueMsg(0, msg, mp1, mp2);
  return post(find(hwnd), msg, mp1, mp2) ? TRUE : FALSE;
}

BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2) {
  std::lock_guard lock(tvx::scheduler_lock());
  Queue* q = nullptr;
  if (hmq == 0) {
    q = current_queue;
  } else {
    for (Queue* o : queues().queues) {
      if (o->handle == hmq) q = o;
    }
  }
  if (!q) return FALSE;
  q->posted.push_back(QMSG{NULLHANDLE, msg, mp1, mp2, now_ms(), {}, 0});
  tvx::wake_locked(q->slot);
  return TRUE;
}

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) { return send(find(hwnd), msg, mp1, mp2); }

MRESULT WinSendDlgItemMsg(HWND dlg, ULONG id, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return WinSendMsg(WinWindowFromID(dlg, id), msg, mp1, mp2);
}

BOOL WinPeekMsg(HAB, QMSG* msg, HWND filter, ULONG first, ULONG last, ULONG options) {
  Queue* q = current_queue;
  if (!q || !msg) return FALSE;
  if (q->owns_display) backend().pump();
  return take_message(q, msg, filter, first, last, options & PM_REMOVE) ? TRUE : FALSE;
}

// Blocks until a message is available. WM_QUIT is still copied to msg, but the call returns FALSE.
BOOL WinGetMsg(HAB, QMSG* msg, HWND filter, ULONG first, ULONG last) {
  Queue* q = current_queue;
  if (!q || !msg) return FALSE;
  for (;;) {
    {
      std::lock_guard lock(tvx::scheduler_lock());
      // nudged is cleared before the look, so a nudge that arrives during the look still ends the
      // wait below.
      q->nudged = false;
    }
    if (q->owns_display) backend().pump();
    if (take_message(q, msg, filter, first, last, true)) return msg->msg != WM_QUIT ? TRUE : FALSE;
    // Drawing done in this pass reaches the screen before the thread sleeps.
    if (q->owns_display) flush_surfaces(q);
    std::vector<int> fds;
    if (q->owns_display) fds = backend().wait_fds();
    std::optional<uint64_t> due;
    {
      std::lock_guard lock(tvx::scheduler_lock());
      due = next_timer_due(q);
    }
    // Sleeps until the queue has work, a backend descriptor is readable, or the next timer is due.
    tvx::wait_until([&] { return q->nudged || !q->posted.empty() || !q->sent.empty() || !q->input.empty(); }, fds, due);
  }
}

MRESULT WinDispatchMsg(HAB, const QMSG* msg) {
  // Messages without a window, such as those from WinPostQueueMsg, are not dispatched.
  if (!msg || !msg->hwnd) return nullptr;
  Window* w = find(msg->hwnd);
  if (!w) return nullptr;
  if (msg->msg == WM_TIMER) {
    // A timer stopped after its message was made is not delivered.
    std::lock_guard lock(tvx::scheduler_lock());
    const bool live = std::any_of(w->queue->timers.begin(), w->queue->timers.end(), [&](const Timer& t) {
      return t.hwnd == msg->hwnd && t.id == LONGFROMMP(msg->mp1);
    });
    if (!live) return nullptr;
  }
  return call_proc(w, msg->msg, msg->mp1, msg->mp2);
}

// The period is at least 1 ms, so ms 0 at uptime 5000 is due at 5001. Starting an existing
// (window, id) pair restarts that timer with the new period.
ULONG WinStartTimer(HAB, HWND hwnd, ULONG id, ULONG ms) {
  Window* w = hwnd ? find(hwnd) : nullptr;
  Queue* q = w ? w->queue : current_queue;
  if ((hwnd && !w) || !q) return 0;
  const ULONG period = std::max<ULONG>(ms, 1);
  std::lock_guard lock(tvx::scheduler_lock());
  const uint64_t due = tvx::clock().uptime_ms() + period;
  for (Timer& t : q->timers) {
    if (t.hwnd == hwnd && t.id == id) {
      t.period_ms = period;
      t.due_ms = due;
      q->nudged = true;  // its wait must take the new deadline
      tvx::wake_locked(q->slot);
      return id;
    }
  }
  q->timers.push_back(Timer{hwnd, id, period, due});
  q->nudged = true;  // its wait may need an earlier deadline
  tvx::wake_locked(q->slot);
  return id;
}

// Looks in the window's queue, or in the caller's queue for a null window. Returns FALSE when no
// matching timer existed; a WM_TIMER already taken for it is then dropped by WinDispatchMsg.
BOOL WinStopTimer(HAB, HWND hwnd, ULONG id) {
  Window* w = hwnd ? find(hwnd) : nullptr;
  Queue* q = w ? w->queue : current_queue;
  if (!q) return FALSE;
  std::lock_guard lock(tvx::scheduler_lock());
  auto& timers = q->timers;
  const auto before = timers.size();
  timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; }),
               timers.end());
  return timers.size() != before ? TRUE : FALSE;
}
