// Resource and command ids of tvx_cd: the frame and its icon, the glyphs and state marks,
// the pop-up menu with its Play submenu, the buttons, the client's commands, and the
// "General" page with its controls.
#pragma once

#include "platform/base/types.h"

namespace tvx::cd {

// The frame id; the icon resource shares it.
constexpr ULONG ID_FRAME = 1;

// Button glyphs (16 x 6): time mode, previous, play, eject, next, pause, stop, load.
constexpr ULONG IDB_TIMEMODE = 201;
constexpr ULONG IDB_PREVIOUS = 202;
constexpr ULONG IDB_PLAY = 203;
constexpr ULONG IDB_EJECT = 204;
constexpr ULONG IDB_NEXT = 205;
constexpr ULONG IDB_PAUSE = 206;
constexpr ULONG IDB_STOP = 207;
constexpr ULONG IDB_LOAD = 208;
// State marks (6 x 5): ready, playing and paused, in green and in monochrome.
constexpr ULONG IDB_MARK_READY = 209;
constexpr ULONG IDB_MARK_READY_MONO = 210;
constexpr ULONG IDB_MARK_PLAYING = 211;
constexpr ULONG IDB_MARK_PLAYING_MONO = 212;
constexpr ULONG IDB_MARK_PAUSED = 213;
constexpr ULONG IDB_MARK_PAUSED_MONO = 214;
constexpr ULONG kGlyphCount = 8;
constexpr ULONG kMarkCount = 6;

// Pop-up menu 300 and its items.
constexpr ULONG IDM_POPUP = 300;
constexpr USHORT CMD_PROPERTIES = 301;
constexpr USHORT CMD_AUTOPLAY = 302;  // toggle autoplay
constexpr USHORT CMD_CLOSE = 305;
constexpr USHORT CMD_SAVE = 307;        // write the settings file
constexpr USHORT CMD_MONOCHROME = 308;  // toggle monochrome
constexpr USHORT CMD_SMALL = 310;       // size commands: 310 small, 311 large
constexpr USHORT CMD_LARGE = 311;
constexpr USHORT CMD_TOPMOST = 313;  // 313..316: topmost 0..3
constexpr USHORT CMD_CORNER = 317;   // 317..321: corner 0..4
constexpr USHORT CMD_LOCK = 325;     // toggle lock position
constexpr USHORT CMD_ORDER = 326;    // 326..328: track order 0..2
constexpr USHORT CMD_AUTODETECT = 329;
constexpr USHORT IDM_PLAY = 330;        // the Play submenu
constexpr USHORT CMD_DIGITAL = 331;     // toggle digital playback
constexpr USHORT CMD_TRACK = 600;       // 600..699: go to table entry id - 600
constexpr USHORT CMD_TRACK_LAST = 699;

// The five buttons, 0 to 4: time mode, previous, play/pause, stop/eject/load, next.
constexpr USHORT ID_BUTTON = 9010;
constexpr int kButtons = 5;

// Private messages of the client: a button face to draw (mp1 the button), and the player
// thread's requests (mp1 the PlayerRequest).
constexpr ULONG WM_DRAW_BUTTON = 0x1001;
constexpr ULONG WM_PLAYER = 0x1002;

// The client's one timer (500 ms).
constexpr ULONG ID_TIMER = 0x8007;

// Properties notebook page "General".
constexpr ULONG DLG_GENERAL = 500;
constexpr ULONG IDC_ONTOP_GROUP = 501;
constexpr ULONG IDC_MONOCHROME = 503;
constexpr ULONG IDC_SIZE_GROUP = 504;
constexpr ULONG IDC_SMALL = 505;
constexpr ULONG IDC_LARGE = 506;
constexpr ULONG IDC_PLAYER_GROUP = 507;
constexpr ULONG IDC_AUTOPLAY = 508;
constexpr ULONG IDC_DRIVE_LABEL = 509;
constexpr ULONG IDC_DRIVE = 510;
constexpr ULONG IDC_SET_DRIVE = 511;
constexpr ULONG IDC_ONTOP_NO = 520;  // 520..523: topmost 0..3
constexpr ULONG IDC_CORNER_GROUP = 530;
constexpr ULONG IDC_CORNER_OFF = 531;  // 531..535: corner 0..4
constexpr ULONG IDC_LOCK = 540;
constexpr ULONG IDC_ORDER_NORMAL = 541;  // 541..543: track order 0..2
constexpr ULONG IDC_AUTODETECT = 544;
constexpr ULONG IDC_DIGITAL = 545;

}  // namespace tvx::cd
