// The status bar's clicks; see status_clicks.h.
#include "pipe/core/status_clicks.h"

#include <cstdint>

#include "pipe/core/status_line.h"
#include "pipe/tvx_pipe_res.h"
#include "platform/win/win.h"

namespace tvx::pipe {

std::unique_ptr<app::LineReader> read_status_clicks(int fd, HWND client) {
  return std::make_unique<app::LineReader>(fd, [client](std::string_view line) {
    const auto click = parse_status_click(line);
    // Buttons outside 1 to 3, and lines that are not clicks, are dropped here on the reader's
    // thread.
    if (!click || click->button < 1 || click->button > 3) return;  // the wheel clicks nothing
    // The cell id travels as the message's second parameter. Posting hands the click to the
    // window's thread instead of acting on it here.
    WinPostMsg(client, WM_COMMAND, MPFROMSHORT(CMD_STATUSCLICK),
               reinterpret_cast<MPARAM>(static_cast<uintptr_t>(click->cell_id)));
  });
}

}  // namespace tvx::pipe
