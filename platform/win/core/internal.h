// The window core's own records: windows, classes and per-thread queues, and the lookups
// every core file shares. Lock order: tree_lock() before scheduler_lock(); neither is held
// while a window procedure runs.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/activity.h"
#include "platform/base/types.h"
#include "platform/gpi/surface.h"
#include "platform/win/backend.h"
#include "platform/win/win.h"

namespace tvx::win {

struct Queue;

struct WindowClass {
  std::string name;
  PFNWP proc = nullptr;
  ULONG style = 0;
  ULONG words = 0;  // bytes of class window words after QWL_USER
};

struct Window {
  HWND handle = 0;
  std::string class_name;
  PFNWP proc = nullptr;
  ULONG class_style = 0;
  Window* parent = nullptr;
  Window* owner = nullptr;
  std::vector<Window*> children;  // bottom first: the order they are painted in
  LONG x = 0, y = 0, cx = 0, cy = 0;  // relative to the parent
  ULONG style = 0;
  ULONG id = 0;
  std::string text;
  std::vector<uint8_t> words;  // pointer-sized QWL_USER, then the class words
  Queue* queue = nullptr;      // the thread that owns the window
  bool destroying = false;
  bool foreign = false;        // stands for another program's window (switch list)

  // Painting: the invalid part in window coordinates (bounding box).
  std::optional<RECTL> invalid;

  // Top-level windows only: the pixels of the window and everything in it.
  std::unique_ptr<gpi::Surface> surface;
  TopKind top_kind = TopKind::Frame;
  void* backend_data = nullptr;

  // Frames: creation flags and resources for the icon.
  ULONG frame_flags = 0;
  HMODULE resources = 0;
  ULONG resource_id = 0;
  HPOINTER icon = 0;

  bool is_top() const;           // a child of the desktop
  bool visible_in_tree() const;  // itself and all ancestors shown
  Window* top();                 // the top-level window that contains it
};

struct SentMessage {
  HWND hwnd;
  ULONG msg;
  MPARAM mp1, mp2;
  MRESULT result = nullptr;
  bool done = false;
  ThreadSlot* sender = nullptr;
};

struct Timer {
  HWND hwnd;
  ULONG id;
  ULONG period_ms;
  uint64_t due_ms;
};

struct PendingInput {
  bool is_key = false;
  PointerInput pointer;
  KeyInput key;
};

// One per thread that called WinCreateMsgQueue. Guarded by scheduler_lock().
struct Queue {
  HMQ handle = 0;
  HAB hab = 0;
  ThreadSlot* slot = nullptr;
  std::deque<QMSG> posted;
  std::deque<SentMessage*> sent;
  std::deque<PendingInput> input;
  std::vector<Timer> timers;
  bool owns_display = false;  // the thread whose loop pumps the backend
  bool nudged = false;        // something other than a message needs a look (paint, input)
};

std::recursive_mutex& tree_lock();

Window* desktop();
Window* object_window();
// The live window of a handle, null for 0, special handles and destroyed windows.
Window* find(HWND hwnd);
Queue* this_queue();  // null when the thread has no queue

const WindowClass* find_class(const std::string& name);
HWND new_handle(Window* w);
void forget_handle(HWND h);

// Window-relative coordinates to surface pixels of its top-level window.
POINTL origin_in_top(const Window* w);
// Screen position of a window's lower-left corner.
POINTL screen_origin(const Window* w);
// The visible part of a window in its top-level surface (clipped by every ancestor).
gpi::PixelRect visible_rect_in_top(const Window* w);

// Marks part of a window invalid (window coordinates; null = all), with every window that
// is painted over that part after it. Wakes the owning thread.
void invalidate(Window* w, const RECTL* rect);
// The first window of the queue that needs painting, in paint order.
Window* next_to_paint(Queue* q);

// What the backend is told of a top-level window (takes the tree lock).
TopWindow describe_top(const Window* w);

// Changes how a top-level window is shown and tells the backend.
void set_top_kind(Window* w, TopKind kind);

// Copies text into a caller's buffer of size bytes (size > 0), cut to fit and terminated;
// returns the characters copied.
size_t copy_text(std::string_view text, char* buffer, size_t size);

// Calls the window procedure on this thread (no locks held).
MRESULT call_proc(Window* w, ULONG msg, MPARAM mp1, MPARAM mp2);
// Posts under the locks; false when the window has no queue.
bool post(Window* w, ULONG msg, MPARAM mp1, MPARAM mp2);
// Runs every message sent to this thread by others.
void run_incoming_sends(Queue* q);

// Input handed over by post_pointer_input / post_key_input (backend.h), on the owning thread.
void process_input(const PendingInput& in);
// Two presses of a button within this time and distance (pixels) make a double click; a
// pointer moved farther while a button is held drags instead of clicking.
constexpr ULONG kDoubleClickMs = 500;
constexpr LONG kClickSlop = 4;
// Frame dragging (WM_TRACKFRAME): while button 1 is down, pointer input moves the frame.
void begin_frame_tracking(Window* frame);
bool tracking_active();
// The core's own idea of the active top-level window (set by WinSetActiveWindow, clicks).
HWND core_active_window();

// Frames: the predefined frame procedure and what the backend needs to know of a frame.
MRESULT frame_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
void register_builtin_classes();

// Icons are bitmap resources registered under this base plus the icon's id.
constexpr ULONG kIconBase = 0x10000;

// Error information of the calling thread (WinGetErrorInfo).
void set_error(ULONG id, const std::string& text);

// Sends a message to a window of any thread (the core of WinSendMsg).
MRESULT send(Window* w, ULONG msg, MPARAM mp1, MPARAM mp2);

// The system menu the desktop builds for a task without one (task_menu.cpp): rebuilt from
// the task's state at each call, the one of the call before destroyed.
HWND task_system_menu(HWND task);

}  // namespace tvx::win
