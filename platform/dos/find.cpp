// File search over glob(3): the pattern's matches are taken at DosFindFirst, filtered by the
// search attribute, and handed out by DosFindFirst and DosFindNext.
#include <glob.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/dos/files.h"

namespace {

// One match as seen at DosFindFirst. Sizes stay 64-bit here and are saturated only when copied
// into a result.
struct Found {
  std::string name;  // last component
  uint64_t size_bytes;
  uint64_t allocated_bytes;
  ULONG attributes;
};

// A search's frozen list of matches, and the index of the next one to hand out. DosFindNext
// resumes there.
struct Search {
  std::vector<Found> entries;
  size_t next = 0;
};

// All searches, under one mutex. Handles made for HDIR_CREATE start at 0x100 and only count up,
// while HDIR_SYSTEM is kept under its own number.
struct Searches {
  std::mutex mutex;
  std::map<HDIR, Search> open;
  HDIR next_handle = 0x100;
};

Searches& searches() {
  // Never destroyed, so calls made during process exit still find it.
  static Searches* s = new Searches;
  return *s;
}

// Only "*" and "?" are wildcards: everything glob would read otherwise is escaped.
std::string escape_for_glob(const char* pattern) {
  std::string out;
  for (const char* p = pattern; *p; ++p) {
    if (*p == '[' || *p == ']' || *p == '\\') out += '\\';
    out += *p;
  }
  return out;
}

std::vector<Found> find_matches(const char* pattern, ULONG attribute) {
  std::vector<Found> found;
  glob_t g{};
  // GLOB_NOSORT because the list is sorted below. GLOB_PERIOD lets wildcards match names beginning
  // with ".", leaving hidden names to the attribute filter. A glob failure or no match yields an
  // empty list.
  if (glob(escape_for_glob(pattern).c_str(), GLOB_NOSORT | GLOB_PERIOD, nullptr, &g) == 0) {
    for (size_t i = 0; i < g.gl_pathc; ++i) {
      const std::string path = g.gl_pathv[i];
      const size_t slash = path.find_last_of('/');
      std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
      // Names longer than 256 bytes are skipped.
      if (name == "." || name == ".." || name.empty() || name.size() > 256) continue;
      struct stat s {};
      if (stat(path.c_str(), &s) != 0) continue;  // a dangling link
      ULONG attributes = FILE_NORMAL;
      if (name[0] == '.') attributes |= FILE_HIDDEN;
      if (S_ISDIR(s.st_mode)) attributes |= FILE_DIRECTORY;
      else if (!S_ISREG(s.st_mode)) attributes |= FILE_SYSTEM;
      // FILE_READONLY reflects whether this process may write the path. It never filters entries.
      if (access(path.c_str(), W_OK) != 0) attributes |= FILE_READONLY;
      const ULONG special = attributes & (FILE_HIDDEN | FILE_DIRECTORY | FILE_SYSTEM);
      // Each special bit an entry has must be in the search attribute. A ".git" folder needs both
      // FILE_DIRECTORY and FILE_HIDDEN.
      if ((special & ~attribute) != 0) continue;
      // st_blocks counts 512-byte units.
      found.push_back(Found{std::move(name), static_cast<uint64_t>(s.st_size), static_cast<uint64_t>(s.st_blocks) * 512,
                            attributes});
    }
  }
  globfree(&g);
  // Byte-wise order, so "B" sorts before "a".
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.name < b.name; });
  return found;
}

// For example, a 5 GiB size becomes 0xFFFFFFFF.
ULONG saturate(uint64_t v) { return static_cast<ULONG>(std::min<uint64_t>(v, UINT32_MAX)); }

// Copies entries from the search into the buffer; ERROR_NO_MORE_FILES when none is left.
APIRET hand_out(Search& search, PVOID buffer, ULONG size, ULONG* count) {
  // *count is read as the number wanted before it is overwritten with the number stored.
  const ULONG wanted = *count;
  *count = 0;
  // Exhaustion is checked first, so a finished search reports ERROR_NO_MORE_FILES even with a
  // small buffer. Asking for zero entries is a buffer overflow.
  if (search.next >= search.entries.size()) return ERROR_NO_MORE_FILES;
  if (size < sizeof(FINDBUF_LEVEL1) || wanted == 0) return ERROR_BUFFER_OVERFLOW;
  // For example, a 600-byte buffer holds 2 entries.
  const ULONG room = size / sizeof(FINDBUF_LEVEL1);
  auto* out = static_cast<FINDBUF_LEVEL1*>(buffer);
  ULONG n = 0;
  while (n < wanted && n < room && search.next < search.entries.size()) {
    const Found& f = search.entries[search.next++];
    FINDBUF_LEVEL1& r = out[n];
    std::memset(&r, 0, sizeof r);
    r.size_bytes64 = f.size_bytes;
    r.size_bytes = saturate(f.size_bytes);
    r.allocated_bytes = saturate(f.allocated_bytes);
    r.attributes = f.attributes;
    r.name_length = static_cast<UCHAR>(std::min<size_t>(f.name.size(), 255));
    std::memcpy(r.name, f.name.data(), r.name_length);
    // Links the previous entry to this one. The last entry keeps the 0 left by memset.
    if (n > 0) out[n - 1].next_entry_offset = sizeof(FINDBUF_LEVEL1);
    ++n;
  }
  *count = n;
  return NO_ERROR;
}

}  // namespace

APIRET DosFindFirst(PCSZ pattern, HDIR* dir, ULONG attribute, PVOID buffer, ULONG size, ULONG* count, ULONG level) {
  if (!pattern || !dir || !buffer || !count) return ERROR_INVALID_PARAMETER;
  if (level != FIL_STANDARD) return ERROR_INVALID_PARAMETER;
  Searches& s = searches();
  std::lock_guard lock(s.mutex);
  const HDIR requested = *dir;
  // An unknown handle is refused before any globbing. HDIR_SYSTEM is accepted even when no system
  // search is open.
  if (requested != HDIR_SYSTEM && requested != HDIR_CREATE && !s.open.count(requested)) return ERROR_INVALID_HANDLE;
  Search search{find_matches(pattern, attribute), 0};
  // Restarting drops the old search before the outcome is known. If the new search finds nothing
  // or overflows, the handle no longer exists.
  if (requested != HDIR_CREATE) s.open.erase(requested);
  if (search.entries.empty()) {
    *count = 0;
    return ERROR_NO_MORE_FILES;
  }
  // On a too-small buffer nothing is stored and no HDIR_CREATE number is used up.
  const APIRET rc = hand_out(search, buffer, size, count);
  if (rc != NO_ERROR) return rc;
  const HDIR handle = requested == HDIR_CREATE ? s.next_handle++ : requested;
  s.open[handle] = std::move(search);
  *dir = handle;
  return NO_ERROR;
}

// An exhausted search stays open, returning ERROR_NO_MORE_FILES, until DosFindClose.
APIRET DosFindNext(HDIR dir, PVOID buffer, ULONG size, ULONG* count) {
  if (!buffer || !count) return ERROR_INVALID_PARAMETER;
  Searches& s = searches();
  std::lock_guard lock(s.mutex);
  const auto it = s.open.find(dir);
  if (it == s.open.end()) return ERROR_INVALID_HANDLE;
  return hand_out(it->second, buffer, size, count);
}

APIRET DosFindClose(HDIR dir) {
  Searches& s = searches();
  std::lock_guard lock(s.mutex);
  // Closing a search that is not open, HDIR_SYSTEM included, is ERROR_INVALID_HANDLE.
  return s.open.erase(dir) ? NO_ERROR : ERROR_INVALID_HANDLE;
}
