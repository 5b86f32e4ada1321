// A cell's in-memory log as the Logging page changes it; see log_buffer.h.
#include "pipe/dialogs/log_buffer.h"

#include <cstring>
#include <mutex>
#include <new>
#include <string>

namespace tvx::pipe {

// Example: length 10, capacity 4. The search covers bytes 6 to 9, and a line feed at 7 gives start
// 8, which keeps 2 bytes plus their terminator.
size_t kept_log_start(const char* text, size_t length, size_t capacity) {
  // The test is strictly below, because the terminator needs a byte: 3 bytes fit a 4-byte buffer,
  // 4 bytes do not.
  if (length < capacity) return 0;
  const size_t from = length - capacity;
  const void* feed = std::memchr(text + from, '\n', length - from);
  return feed ? size_t(static_cast<const char*>(feed) - text) + 1 : length;
}

void ensure_log_buffer(CELL& cell) {
  CellLog& log = cell.work->log;
  std::lock_guard lock(log.lock);
  if (log.buffer || cell.logsize < 1) return;
  const size_t capacity = size_t(cell.logsize) * 1024;
  // The () zero-fills the buffer, so the new log reads as empty. A failed nothrow allocation
  // leaves buffer null and capacity 0.
  log.buffer.reset(new (std::nothrow) char[capacity]());
  log.capacity = log.buffer ? capacity : 0;
}

void resize_log_buffer(CELL& cell, LONG kb) {
  CellLog& log = cell.work->log;
  std::lock_guard lock(log.lock);
  // An unchanged size still builds a buffer when logging is on and none exists yet.
  const bool keep = kb == cell.logsize && (!(cell.flags & CELL_LOG) || log.buffer);
  cell.logsize = kb;
  if (keep || kb < 1) return;
  const size_t capacity = size_t(kb) * 1024;
  std::unique_ptr<char[]> fresh(new (std::nothrow) char[capacity]());
  if (!fresh) return;
  if (log.buffer) {
    const char* old = log.buffer.get();
    // The length is bounded by capacity because a full buffer may hold no terminator.
    const size_t length = strnlen(old, log.capacity);
    const size_t start = kept_log_start(old, length, capacity);
    // At most capacity - 1 bytes are copied, since start lies past length - capacity. The zeroed
    // rest of the new buffer therefore terminates the text.
    std::memcpy(fresh.get(), old + start, length - start);
  }
  log.buffer = std::move(fresh);
  log.capacity = capacity;
}

std::string log_view_text(CellLog& log) {
  std::string text;
  {
    std::lock_guard lock(log.lock);
    // Only the copy holds the lock; the line-end conversion runs outside it.
    if (log.buffer) text.assign(log.buffer.get(), strnlen(log.buffer.get(), log.capacity));
  }
  std::string shown;
  shown.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A '\r' is dropped only when a '\n' follows it; a lone '\r' is kept.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    shown += text[i];
  }
  return shown;
}

}  // namespace tvx::pipe
