// Error information: the last failure of a window service on this thread, handed out as
// one allocated block (record, offset array, text) that WinFreeErrorInfo releases.
#include <cstdlib>
#include <cstring>

#include "platform/win/core/internal.h"

namespace tvx::win {
namespace {

struct LastError {
  ULONG id = 0;
  std::string text;
};

// One record per thread, so a failure on one thread is not seen on another; id 0 means no error.
thread_local LastError last_error;

}  // namespace

void set_error(ULONG id, const std::string& text) {
  last_error.id = id;
  last_error.text = text;
}

}  // namespace tvx::win

using namespace tvx::win;

ERRINFO* WinGetErrorInfo(HAB) {
  if (last_error.id == 0) return nullptr;
  const size_t fixed = sizeof(ERRINFO);
  const size_t offsets = sizeof(ULONG);
  // One block holds the ERRINFO, a one-entry ULONG offset array and the NUL-terminated text, which
  // starts at sizeof(ERRINFO) + sizeof(ULONG).
  const size_t total = fixed + offsets + last_error.text.size() + 1;
  // calloc zero-fills the block, and WinFreeErrorInfo releases it with free.
  auto* block = static_cast<char*>(std::calloc(1, total));
  if (!block) return nullptr;
  auto* info = reinterpret_cast<ERRINFO*>(block);
  info->cbFixedErrInfo = fixed;
  info->idError = last_error.id;
  info->cDetailLevel = 1;
  // offaoffszMsg points at the offset array, and its one entry holds the text's offset from the
  // start of the block.
  info->offaoffszMsg = fixed;
  info->offBinaryData = 0;
  const ULONG text_offset = static_cast<ULONG>(fixed + offsets);
  // memcpy stores and reads the offset without assuming that spot is aligned for a ULONG.
  std::memcpy(block + fixed, &text_offset, sizeof text_offset);
  std::memcpy(block + text_offset, last_error.text.c_str(), last_error.text.size() + 1);
  return info;
}

BOOL WinFreeErrorInfo(ERRINFO* info) {
  std::free(info);
  return TRUE;
}

PCSZ WinErrorInfoText(const ERRINFO* info) {
  // A null record, or one with detail level 0, gives an empty string.
  if (!info || info->cDetailLevel == 0) return "";
  const char* block = reinterpret_cast<const char*>(info);
  ULONG text_offset;
  std::memcpy(&text_offset, block + info->offaoffszMsg, sizeof text_offset);
  return block + text_offset;
}
