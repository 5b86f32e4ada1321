// The clipboard holds text only; the backend serves it to other programs.
#include <cstring>
#include <mutex>
#include <string>

#include "platform/win/core/internal.h"

namespace {

struct ClipboardState {
  std::mutex mutex;
  bool open = false;
  std::string query_copy;  // what WinQueryClipbrdData hands out stays valid until the next query
};

ClipboardState& clip() {
  // Never deleted, so the state outlives static destruction.
  static ClipboardState* c = new ClipboardState;
  return *c;
}

}  // namespace

using namespace tvx::win;

BOOL WinOpenClipbrd(HAB) {
  std::lock_guard lock(clip().mutex);
  // One open state serves the whole process whatever the HAB; a second open fails until
  // WinCloseClipbrd.
  if (clip().open) return FALSE;
  clip().open = true;
  return TRUE;
}

BOOL WinEmptyClipbrd(HAB) {
  {
    std::lock_guard lock(clip().mutex);
    // The lock is dropped before the backend call, so the backend is never called with the
    // clipboard mutex held.
    if (!clip().open) return FALSE;
  }
  backend().set_clipboard_text("");
  return TRUE;
}

BOOL WinSetClipbrdData(HAB hab, uintptr_t data, ULONG format, ULONG) {
  // Only CF_TEXT is accepted, and data is read as a pointer to NUL-terminated text.
  if (format != CF_TEXT || !data) return FALSE;
  return WinSetClipbrdText(hab, reinterpret_cast<const char*>(data));
}

BOOL WinSetClipbrdText(HAB, PCSZ text) {
  {
    std::lock_guard lock(clip().mutex);
    if (!clip().open || !text) return FALSE;
  }
  backend().set_clipboard_text(text);
  return TRUE;
}

uintptr_t WinQueryClipbrdData(HAB, ULONG format) {
  if (format != CF_TEXT) return 0;
  // The text is fetched before the lock is taken; if the clipboard is closed, 0 is returned and
  // that text is dropped.
  std::string text = backend().clipboard_text();
  std::lock_guard lock(clip().mutex);
  if (!clip().open) return 0;
  clip().query_copy = std::move(text);
  // The pointer refers into query_copy and is replaced by the next successful query.
  return reinterpret_cast<uintptr_t>(clip().query_copy.c_str());
}

BOOL WinCloseClipbrd(HAB) {
  std::lock_guard lock(clip().mutex);
  if (!clip().open) return FALSE;
  clip().open = false;
  return TRUE;
}
