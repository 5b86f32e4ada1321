// Resource and command ids of tvx_clock: the frame and its icon, the month strips, the
// pop-up menu, the client's commands, and the two notebook pages with their controls.
#pragma once

#include "platform/base/types.h"

namespace tvx::clk {

// The frame id; the icon resource shares it.
constexpr ULONG ID_FRAME = 1;

// Month strips: twelve cells JAN..DEC; the id is 202 + large size + 2 x monochrome.
constexpr ULONG IDB_MONTHS_SMALL = 202;
constexpr ULONG IDB_MONTHS_LARGE = 203;
constexpr ULONG IDB_MONTHS_SMALL_MONO = 204;
constexpr ULONG IDB_MONTHS_LARGE_MONO = 205;

// Pop-up menu and its items (the items post these commands).
constexpr ULONG IDM_POPUP = 300;

// Commands of the client window (WM_COMMAND, low word of the first parameter).
constexpr USHORT CMD_SECONDS = 302;     // toggle seconds
constexpr USHORT CMD_MONOCHROME = 303;  // toggle monochrome
constexpr USHORT CMD_SMALL = 305;       // size commands: 305 small, 306 large
constexpr USHORT CMD_LARGE = 306;
constexpr USHORT CMD_SAVE = 307;         // write the settings file
constexpr USHORT CMD_CLOSE = 308;        // menu "~Close"
constexpr USHORT CMD_PROPERTIES = 310;   // menu "Propertie~s"
constexpr USHORT CMD_TWELVE_HOUR = 311;  // toggle 12-hour mode
constexpr USHORT CMD_TOPMOST = 313;      // 313..316: topmost 0..3
constexpr USHORT CMD_CORNER = 317;       // 317..321: corner 0..4
constexpr USHORT CMD_LOCK = 325;         // toggle lock position

// The client's one timer (1000 ms).
constexpr ULONG ID_TIMER = 0x8006;

// Properties notebook pages (dialog templates of the program's resources).
constexpr ULONG DLG_GENERAL = 100;  // the About page is the kit's (kit/notebook.h)

// Page "General".
constexpr ULONG IDC_HOURS = 101;
constexpr ULONG IDC_MINUTES = 102;
constexpr ULONG IDC_SECONDS_SPIN = 103;
constexpr ULONG IDC_ONTOP_GROUP = 104;
constexpr ULONG IDC_MONOCHROME = 106;
constexpr ULONG IDC_SIZE_GROUP = 107;
constexpr ULONG IDC_SMALL = 108;
constexpr ULONG IDC_LARGE = 109;
constexpr ULONG IDC_TIMEDATE_GROUP = 110;
constexpr ULONG IDC_SET_TIME = 111;
constexpr ULONG IDC_MONTH = 113;
constexpr ULONG IDC_DAY = 114;
constexpr ULONG IDC_SET_DATE = 115;
constexpr ULONG IDC_TWELVE_HOUR = 116;
constexpr ULONG IDC_SHOW_SECONDS = 117;
constexpr ULONG IDC_ONTOP_NO = 120;  // 120..123: topmost 0..3
constexpr ULONG IDC_CORNER_GROUP = 130;
constexpr ULONG IDC_CORNER_OFF = 131;  // 131..135: corner 0..4
constexpr ULONG IDC_LOCK = 140;

}  // namespace tvx::clk
