// Draws the library's look into one window: every digit glyph of both digit fonts in both
// variants, the three border styles and a button released and pressed, and writes it as a
// PNG. On an X display the window stays up until it is closed (or --exit-after).
#include <cstdio>
#include <string>

#include "library/tavix.h"
#include "platform/app/app.h"
#include "platform/backend_choice.h"
#include "platform/gpi/surface.h"
#include "platform/headless/headless.h"
#include "platform/win/win.h"

namespace {

constexpr LONG kWidth = 360;
constexpr LONG kHeight = 170;

void paint(HPS hps) {
  const RECTL all{0, 0, kWidth, kHeight};
  WinFillRect(hps, &all, CLR_PALEGRAY);
  TVX_BORDER(hps, 0, 0, kWidth - 1, kHeight - 1, 1, CLR_DARKGRAY, 1);
  // Digit read-outs: large 0 and 1, small 0 and 1, each variant on a black panel.
  LONG y = kHeight - 34;
  for (USHORT size = 0; size < 2; ++size) {
    const LONG h = size ? 21 : 14;
    for (USHORT variant = 0; variant < 2; ++variant) {
      const LONG x = 8 + variant * 176;
      TVX_BORDER(hps, x, y - 3, x + (size ? 165 : 110), y + h + 2, 0, CLR_BLACK, 0);
      TVX_LARGEDIGITS(hps, x + 6, y, "0123456789:", variant, size, 0);
    }
    y -= h + 14;
  }
  for (USHORT size = 0; size < 2; ++size) {
    const LONG h = size ? 9 : 6;
    for (USHORT variant = 0; variant < 2; ++variant) {
      const LONG x = 8 + variant * 176;
      TVX_BORDER(hps, x, y - 3, x + (size ? 108 : 78), y + h + 2, 0, CLR_BLACK, 0);
      TVX_SMALLDIGITS(hps, x + 6, y, "0123456789", variant, size, 0);
    }
    y -= h + 12;
  }
  // Borders: sunken, raised, pressed; then a button released and pressed with a digit on it.
  for (USHORT style = 0; style < 3; ++style) {
    const LONG x = 8 + style * 40;
    TVX_BORDER(hps, x, 8, x + 31, 31, style, CLR_DARKGRAY, 1);
  }
  for (USHORT state = 0; state < 2; ++state) {
    const LONG x = 140 + state * 40;
    TVX_BUTTON(hps, x, 8, x + 31, 31, static_cast<USHORT>(1 - state), NULLHANDLE, 0, 0);
    TVX_LARGEDIGITS(hps, x + 12 + state, 13 - state, "7", 0, 0, 0);
  }
}

MRESULT demo_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_PAINT) {
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
    paint(hps);
    WinEndPaint(hps);
    return nullptr;
  }
  if (msg == WM_BUTTON1DOWN) {
    WinPostMsg(WinQueryWindow(hwnd, QW_PARENT), WM_TRACKFRAME, MPFROMLONG(TF_MOVE), nullptr);
    return MRFROMLONG(TRUE);
  }
  if (msg == WM_BUTTON2CLICK) {
    WinPostMsg(hwnd, WM_CLOSE, nullptr, nullptr);
    return MRFROMLONG(TRUE);
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

int main(int argc, char** argv) {
  const tvx::app::ProgramInfo info{"tvx_drawdemo", "Tavix drawing demo", "[picture.png]", false};
  tvx::app::Options options;
  switch (tvx::app::parse_options(info, argc, argv, options)) {
    case tvx::app::Parsed::ExitOk: return 0;
    case tvx::app::Parsed::ExitUsage: return 2;
    case tvx::app::Parsed::Run: break;
  }
  const std::string png = options.arguments.empty() ? "drawdemo.png" : options.arguments[0];
  tvx::app::start_display(options);
  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  TVX_INIT();
  WinRegisterClass(hab, "TavixDrawDemo", demo_proc, 0, 0);
  ULONG flags = FCF_TASKLIST | FCF_NOBYTEALIGN;
  HWND client = NULLHANDLE;
  HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "TavixDrawDemo", "Tavix drawing demo", 0, NULLHANDLE, 1, &client);
  WinSetWindowPos(frame, HWND_TOP, 100, 300, kWidth, kHeight, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER);
  WinUpdateWindow(frame);
  const bool written = tvx::gpi::write_png(tvx::headless::window_pixels(frame), png.c_str());
  std::printf(written ? "wrote %s\n" : "could not write %s\n", png.c_str());
  if (std::string(tvx::display_name()) != "headless") {
    std::printf("Drag the window with button 1; click button 2 to close it.\n");
    tvx::app::watch_main_frame(frame, options);
    QMSG qmsg;
    while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) WinDispatchMsg(hab, &qmsg);
  }
  tvx::app::finish(options);
  TVX_OVER();
  WinDestroyWindow(frame);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  return written ? 0 : 1;
}
