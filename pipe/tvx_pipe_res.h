// Resource and command identifiers of the Pipe Monitor: its icon, the pop-up menu and the
// commands the bar window accepts (menu items, settings pages, worker threads).
#pragma once

// Icon of the bar's frame (task list).
#define ID_PIPE_ICON 1

// Pop-up menu of the bar and its items.
#define IDM_POPUP 300
#define IDM_CLOSE 302
#define IDM_PROPERTIES 307
#define IDM_SETUPCELL 394
#define IDM_COPYCELL 395
#define IDM_EMPTYCELL 396
#define IDM_REMOVECELL 397
#define IDM_HIDECELL 398

// Commands of the bar window besides the menu items.
#define CMD_SAVE 304          // the properties notebook closed
#define CMD_ORIENTATION 311   // + 0 left, + 1 right
#define CMD_SIZE 321          // + size mode 0..3
#define CMD_TOPMOST 360       // + mode 0..3
#define CMD_CORNERBIND 365    // + corner 0..4
#define CMD_EXPIRE 390        // a pipe cell's expiry (update thread)
#define CMD_STATUSCLICK 391   // a status bar's click on a cell (--i3bar); mp2: the cell's id
#define CMD_LOCKPOSITION 393  // toggle
#define CMD_SETTEXT 399       // a cell text record (worker threads)

// The bar's one-second timer.
#define ID_TICK_TIMER 0x8008
