// Cell logs: the entry, the in-memory lines and the log file.
#include "pipe/sources/cell_log.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "pipe/sources/time_text.h"
#include "platform/dos/files.h"
#include "platform/win/win.h"

namespace tvx::pipe {

namespace {

constexpr ULONG kArchived = 0x20;
constexpr ULONG kCreateOrOpen = OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS;
constexpr ULONG kNoInheritWriteOnly = 0x80 | OPEN_SHARE_DENYNONE | OPEN_ACCESS_WRITEONLY;

// Appends of every cell to every file, one at a time: two writers that both seek to the end
// of one file would otherwise write over each other.
std::mutex& file_lock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

void append_to_file(const char* path, const char* entry, size_t length) {
  std::lock_guard lock(file_lock());
  // DosOpen takes only a regular file and never blocks on a FIFO or a device.
  HFILE file = NULLHANDLE;
  ULONG action = 0;
  if (DosOpen(path, &file, &action, 0, kArchived, kCreateOrOpen, kNoInheritWriteOnly, nullptr) != NO_ERROR) return;
  ULONG position = 0;
  ULONG written = 0;
  // A file past 4 GiB cannot be positioned at its end: writing at its start would destroy it.
  if (DosSetFilePtr(file, 0, FILE_END, &position) == NO_ERROR) {
    DosWrite(file, entry, static_cast<ULONG>(length), &written);
  }
  DosClose(file);
}

}  // namespace

size_t make_log_entry(char (&entry)[kLogEntrySize], const char* stamp, const char* text, bool remove_line_ends) {
  constexpr size_t kRoom = kLogEntrySize - 3;  // "\r\n" and the terminator always fit
  size_t n = 0;
  auto add = [&](const char* s) {
    const size_t take = std::min(std::strlen(s), kRoom - n);
    std::memcpy(entry + n, s, take);
    n += take;
  };
  if (stamp != nullptr) {
    add(stamp);
    add("  ");
  }
  add(text);
  if (remove_line_ends) {
    while (n > 0 && (entry[n - 1] == '\n' || entry[n - 1] == '\r')) --n;
  }
  std::memcpy(entry + n, "\r\n", 3);
  return n + 2;
}

void append_log_lines(char* buffer, size_t capacity, const char* entry, size_t length) {
  if (buffer == nullptr || length >= capacity) return;
  size_t used = strnlen(buffer, capacity - 1);
  size_t drop = 0;  // bytes of whole lines to drop from the front
  while (used - drop + length >= capacity) {
    const void* feed = std::memchr(buffer + drop, '\n', used - drop);
    drop = feed ? static_cast<size_t>(static_cast<const char*>(feed) - buffer) + 1 : used;
  }
  std::memmove(buffer, buffer + drop, used - drop);
  used -= drop;
  std::memcpy(buffer + used, entry, length);
  buffer[used + length] = '\0';
}

void write_log_entry(const CELLCONFIG& cell, CellLog& log, const SourceTexts& texts, CountryQuery country,
                     const char* text, bool remove_line_ends) {
  if (!(cell.flags & CELL_LOG) || text == nullptr) return;
  char stamp[kTextSize];
  if (cell.flags & CELL_LOGTIME) {
    time_text(stamp, read_clocks(country()), texts, CELL_OPTION1, CELL_OPTION2 | CELL_OPTION3,
              TIME_PART_TIME | TIME_PART_DATE);
  }
  char entry[kLogEntrySize];
  const size_t length = make_log_entry(entry, (cell.flags & CELL_LOGTIME) ? stamp : nullptr, text, remove_line_ends);
  const char* logfile = cell.logfile;
  {
    std::lock_guard lock(log.lock);  // the file and the lines get one cell's entries in one order
    if ((cell.flags & CELL_LOGAPPEND) && strnlen(logfile, kCommandSize) < kCommandSize && logfile[0] != '\0') {
      append_to_file(logfile, entry, length);
    }
    if (log.buffer) append_log_lines(log.buffer.get(), log.capacity, entry, length);
  }
  // A window showing the lines is told once until it has looked again.
  const HWND view = log.view.load();
  if (view != NULLHANDLE && !log.view_due.exchange(true)) WinPostMsg(view, WM_CELLLOG, nullptr, nullptr);
}

}  // namespace tvx::pipe
