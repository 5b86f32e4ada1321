// The window interface: anchor blocks and message queues, window classes, standard frames,
// the window tree and z-order, messages (post and send, also across threads), timers,
// painting, positions, system values, pointer and focus, error information, message
// boxes, the clipboard and the switch list. Menus, dialogs and controls add their own
// headers (menus.h, dialogs.h, controls.h) on top of this one.
//
// Implementation map, in core/: window.cpp (tree, classes, positions), queue.cpp (queues, post,
// send, get, timers), paint.cpp, input.cpp (pointer, keys, capture, tracking),
// frame.cpp (standard frame windows), sysvalues.cpp, errors.cpp, clipboard.cpp,
// switchlist.cpp. The display backend (headless/ or x11/) sits behind backend.h.
#pragma once

#include "platform/base/types.h"
#include "platform/gpi/gpi.h"

// ---- Special window handles ----------------------------------------------------------------
constexpr HWND HWND_DESKTOP = 1;
constexpr HWND HWND_OBJECT = 2;
constexpr HWND HWND_TOP = 3;
constexpr HWND HWND_BOTTOM = 4;

// ---- Messages --------------------------------------------------------------------------------
constexpr ULONG WM_NULL = 0x0000;
constexpr ULONG WM_CREATE = 0x0001;          // mp1: control data, mp2: CREATESTRUCT*
constexpr ULONG WM_DESTROY = 0x0002;
constexpr ULONG WM_ENABLE = 0x0004;          // mp1: new state
constexpr ULONG WM_SHOW = 0x0005;            // mp1: new state
constexpr ULONG WM_MOVE = 0x0006;
constexpr ULONG WM_SIZE = 0x0007;            // mp1: old cx, cy; mp2: new cx, cy
constexpr ULONG WM_ADJUSTWINDOWPOS = 0x0008;
constexpr ULONG WM_ACTIVATE = 0x000D;        // mp1: TRUE when activated
constexpr ULONG WM_SETFOCUS = 0x000F;        // mp1: other window, mp2: TRUE when receiving
constexpr ULONG WM_COMMAND = 0x0020;         // mp1: command id (low 16 bits); mp2: source, pointer flag
constexpr ULONG WM_SYSCOMMAND = 0x0021;
constexpr ULONG WM_HELP = 0x0022;
constexpr ULONG WM_PAINT = 0x0023;
constexpr ULONG WM_TIMER = 0x0024;           // mp1: timer id
constexpr ULONG WM_CLOSE = 0x0029;
constexpr ULONG WM_QUIT = 0x002A;
constexpr ULONG WM_SETWINDOWPARAMS = 0x002B;
constexpr ULONG WM_QUERYWINDOWPARAMS = 0x002C;
constexpr ULONG WM_CONTROL = 0x0030;         // mp1: control id, notification code; mp2: control data
constexpr ULONG WM_INITDLG = 0x003B;         // mp1: focus window, mp2: creation parameter
constexpr ULONG WM_CONTROLPOINTER = 0x003C;
constexpr ULONG WM_QUERYDLGCODE = 0x003D;
constexpr ULONG WM_MATCHMNEMONIC = 0x003E;
constexpr ULONG WM_ERASEBACKGROUND = 0x004F; // mp1: HPS, mp2: RECTL*; return TRUE to have it erased
constexpr ULONG WM_TRACKFRAME = 0x0046;      // mp1: TF_* flags
constexpr ULONG WM_MINMAXFRAME = 0x0047;
constexpr ULONG WM_SETICON = 0x0048;
constexpr ULONG WM_QUERYICON = 0x0049;       // answer: HPOINTER
constexpr ULONG WM_PRESPARAMCHANGED = 0x004E;
constexpr ULONG WM_MOUSEMOVE = 0x0070;       // pointer messages: mp1 x, y (window coordinates); mp2 hit test, flags
constexpr ULONG WM_BUTTON1DOWN = 0x0071;
constexpr ULONG WM_BUTTON1UP = 0x0072;
constexpr ULONG WM_BUTTON1DBLCLK = 0x0073;
constexpr ULONG WM_BUTTON2DOWN = 0x0074;
constexpr ULONG WM_BUTTON2UP = 0x0075;
constexpr ULONG WM_BUTTON2DBLCLK = 0x0076;
constexpr ULONG WM_BUTTON3DOWN = 0x0077;
constexpr ULONG WM_BUTTON3UP = 0x0078;
constexpr ULONG WM_BUTTON3DBLCLK = 0x0079;
constexpr ULONG WM_BUTTON1CLICK = 0x007A;
constexpr ULONG WM_BUTTON2CLICK = 0x007B;
constexpr ULONG WM_BUTTON3CLICK = 0x007C;
constexpr ULONG WM_CHAR = 0x007E;            // mp1: KC_* flags, repeat, scan code; mp2: char (low 16), virtual key (high 16)
constexpr ULONG WM_CONTEXTMENU = 0x0083;     // mp1: pointer position (window coordinates), mp2: TRUE when from the keyboard
constexpr ULONG WM_MOUSELEAVE = 0x0084;
constexpr ULONG WM_MENUSELECT = 0x0090;
constexpr ULONG WM_MENUEND = 0x0091;         // mp1: menu id, mp2: menu window
constexpr ULONG WM_INITMENU = 0x0092;
constexpr ULONG WM_DRAWITEM = 0x0095;
constexpr ULONG WM_MEASUREITEM = 0x0096;
constexpr ULONG WM_USER = 0x1000;

// WM_COMMAND sources (low 16 bits of mp2) and the pointer flag (high 16 bits).
constexpr USHORT CMDSRC_PUSHBUTTON = 1;
constexpr USHORT CMDSRC_MENU = 2;
constexpr USHORT CMDSRC_ACCELERATOR = 3;
constexpr USHORT CMDSRC_OTHER = 0;

// WM_SYSCOMMAND commands.
constexpr USHORT SC_SIZE = 0x8000;
constexpr USHORT SC_MOVE = 0x8001;
constexpr USHORT SC_MINIMIZE = 0x8002;
constexpr USHORT SC_MAXIMIZE = 0x8003;
constexpr USHORT SC_CLOSE = 0x8004;
constexpr USHORT SC_RESTORE = 0x8008;
constexpr USHORT SC_HIDE = 0x8009;
constexpr USHORT SC_SYSMENU = 0x8007;
constexpr USHORT SC_TASKMANAGER = 0x8011;

// WM_TRACKFRAME flags.
constexpr ULONG TF_LEFT = 0x0001;
constexpr ULONG TF_TOP = 0x0002;
constexpr ULONG TF_RIGHT = 0x0004;
constexpr ULONG TF_BOTTOM = 0x0008;
constexpr ULONG TF_MOVE = 0x000F;

// WM_CHAR flags (low 16 bits of mp1).
constexpr USHORT KC_CHAR = 0x0001;
constexpr USHORT KC_VIRTUALKEY = 0x0002;
constexpr USHORT KC_SCANCODE = 0x0004;
constexpr USHORT KC_SHIFT = 0x0008;
constexpr USHORT KC_CTRL = 0x0010;
constexpr USHORT KC_ALT = 0x0020;
constexpr USHORT KC_KEYUP = 0x0040;

// Virtual keys (WM_CHAR, WinGetKeyState).
constexpr USHORT VK_BUTTON1 = 0x01;
constexpr USHORT VK_BUTTON2 = 0x02;
constexpr USHORT VK_BUTTON3 = 0x03;
constexpr USHORT VK_BACKSPACE = 0x05;
constexpr USHORT VK_TAB = 0x06;
constexpr USHORT VK_BACKTAB = 0x07;
constexpr USHORT VK_NEWLINE = 0x08;
constexpr USHORT VK_SHIFT = 0x09;
constexpr USHORT VK_CTRL = 0x0A;
constexpr USHORT VK_ALT = 0x0B;
constexpr USHORT VK_ESC = 0x0F;
constexpr USHORT VK_SPACE = 0x10;
constexpr USHORT VK_PAGEUP = 0x11;
constexpr USHORT VK_PAGEDOWN = 0x12;
constexpr USHORT VK_END = 0x13;
constexpr USHORT VK_HOME = 0x14;
constexpr USHORT VK_LEFT = 0x15;
constexpr USHORT VK_UP = 0x16;
constexpr USHORT VK_RIGHT = 0x17;
constexpr USHORT VK_DOWN = 0x18;
constexpr USHORT VK_INSERT = 0x1A;
constexpr USHORT VK_DELETE = 0x1B;
constexpr USHORT VK_ENTER = 0x1E;
constexpr USHORT VK_F1 = 0x20;
constexpr USHORT VK_F10 = 0x29;

// ---- Window styles (the high 16 bits are common to every class) ------------------------------
constexpr ULONG WS_VISIBLE = 0x80000000;
constexpr ULONG WS_DISABLED = 0x40000000;
constexpr ULONG WS_CLIPCHILDREN = 0x20000000;
constexpr ULONG WS_CLIPSIBLINGS = 0x10000000;
constexpr ULONG WS_PARENTCLIP = 0x08000000;
constexpr ULONG WS_SAVEBITS = 0x04000000;
constexpr ULONG WS_SYNCPAINT = 0x02000000;
constexpr ULONG WS_MINIMIZED = 0x01000000;
constexpr ULONG WS_MAXIMIZED = 0x00800000;
constexpr ULONG WS_ANIMATE = 0x00400000;
constexpr ULONG WS_GROUP = 0x00010000;
constexpr ULONG WS_TABSTOP = 0x00020000;
constexpr ULONG WS_MULTISELECT = 0x00040000;

// Class styles.
constexpr ULONG CS_MOVENOTIFY = 0x00000001;
constexpr ULONG CS_SIZEREDRAW = 0x00000004;
constexpr ULONG CS_HITTEST = 0x00000008;
constexpr ULONG CS_CLIPCHILDREN = 0x20000000;
constexpr ULONG CS_SAVEBITS = 0x04000000;

// Frame creation flags.
constexpr ULONG FCF_TITLEBAR = 0x00000001;
constexpr ULONG FCF_SYSMENU = 0x00000002;
constexpr ULONG FCF_MENU = 0x00000004;
constexpr ULONG FCF_SIZEBORDER = 0x00000008;
constexpr ULONG FCF_MINBUTTON = 0x00000010;
constexpr ULONG FCF_MAXBUTTON = 0x00000020;
constexpr ULONG FCF_MINMAX = 0x00000030;
constexpr ULONG FCF_BORDER = 0x00000100;
constexpr ULONG FCF_DLGBORDER = 0x00000200;
constexpr ULONG FCF_ICON = 0x00004000;
constexpr ULONG FCF_TASKLIST = 0x00008000;
constexpr ULONG FCF_NOBYTEALIGN = 0x00010000;
constexpr ULONG FCF_AUTOICON = 0x40000000;
constexpr ULONG FCF_CLOSEBUTTON = 0x04000000;
// Frame styles (FS_*) as stored in a frame's style.
constexpr ULONG FS_ICON = 0x00000001;
constexpr ULONG FS_TASKLIST = 0x00000008;
constexpr ULONG FS_NOBYTEALIGN = 0x00000010;
constexpr ULONG FS_BORDER = 0x00000100;
constexpr ULONG FS_DLGBORDER = 0x00000080;
constexpr ULONG FS_SYSMODAL = 0x00000040;
constexpr ULONG FS_NOMOVEWITHOWNER = 0x00000400;
constexpr ULONG FS_SCREENALIGN = 0x00000200;
constexpr ULONG FS_MOUSEALIGN = 0x00000004;

// Frame control ids.
constexpr USHORT FID_SYSMENU = 0x8002;
constexpr USHORT FID_TITLEBAR = 0x8003;
constexpr USHORT FID_MINMAX = 0x8004;
constexpr USHORT FID_MENU = 0x8005;
constexpr USHORT FID_CLIENT = 0x8008;

// Predefined window classes (pass as the class name).
extern const char* const WC_FRAME;
extern const char* const WC_STATIC;
extern const char* const WC_BUTTON;
extern const char* const WC_ENTRYFIELD;
extern const char* const WC_MLE;
extern const char* const WC_LISTBOX;
extern const char* const WC_COMBOBOX;
extern const char* const WC_SPINBUTTON;
extern const char* const WC_NOTEBOOK;
extern const char* const WC_MENU;
extern const char* const WC_TITLEBAR;

// ---- Creation ----------------------------------------------------------------------------------
struct CREATESTRUCT {
  PVOID pPresParams;
  PVOID pCtlData;
  ULONG id;
  HWND hwndInsertBehind;
  HWND hwndOwner;
  LONG cy, cx, y, x;
  ULONG flStyle;
  PCSZ pszText;
  PCSZ pszClass;
  HWND hwndParent;
};

HAB WinInitialize(ULONG options);
BOOL WinTerminate(HAB hab);
HMQ WinCreateMsgQueue(HAB hab, LONG size);
BOOL WinDestroyMsgQueue(HMQ hmq);
HAB WinQueryAnchorBlock(HWND hwnd);

BOOL WinRegisterClass(HAB hab, PCSZ name, PFNWP proc, ULONG style, ULONG window_words);
HWND WinCreateWindow(HWND parent, PCSZ cls, PCSZ text, ULONG style, LONG x, LONG y, LONG cx, LONG cy,
                     HWND owner, HWND insert_behind, ULONG id, PVOID ctl_data, PVOID pres_params);
// Creates a frame (and, when cls is not null, its client with id FID_CLIENT) on parent.
HWND WinCreateStdWindow(HWND parent, ULONG frame_style, ULONG* create_flags, PCSZ cls, PCSZ title,
                        ULONG client_style, HMODULE resources, ULONG id, HWND* client);
BOOL WinDestroyWindow(HWND hwnd);
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinIsWindow(HAB hab, HWND hwnd);

// ---- The window tree ---------------------------------------------------------------------------
constexpr LONG QW_NEXT = 0;    // the sibling below
constexpr LONG QW_PREV = 1;    // the sibling above
constexpr LONG QW_TOP = 2;     // the topmost child
constexpr LONG QW_BOTTOM = 3;  // the bottom child
constexpr LONG QW_OWNER = 4;
constexpr LONG QW_PARENT = 5;
constexpr LONG QW_NEXTTOP = 6;
constexpr LONG QW_PREVTOP = 7;
constexpr LONG QW_FRAMEOWNER = 8;
HWND WinQueryWindow(HWND hwnd, LONG cmd);
HWND WinWindowFromID(HWND parent, ULONG id);
USHORT WinQueryWindowUShort(HWND hwnd, LONG index);
HWND WinWindowFromPoint(HWND parent, const POINTL* p, BOOL children);
BOOL WinIsChild(HWND hwnd, HWND parent);
BOOL WinSetParent(HWND hwnd, HWND parent, BOOL redraw);
BOOL WinSetOwner(HWND hwnd, HWND owner);
BOOL WinQueryWindowProcess(HWND hwnd, PID* pid, TID* tid);

// Window words: QWL_USER and the class's own words (byte offsets); QWL_STYLE and QWS_ID.
constexpr LONG QWL_USER = 0;
constexpr LONG QWL_STYLE = -2;
constexpr LONG QWS_ID = -1;
constexpr LONG QWP_PFNWP = -3;
ULONG WinQueryWindowULong(HWND hwnd, LONG index);
BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG value);
// Changes the bits of mask in a window word to those of bits (QWL_STYLE: the control redraws).
BOOL WinSetWindowBits(HWND hwnd, LONG index, ULONG bits, ULONG mask);
// Pointer-sized window words (QWL_USER and class words of pointer size).
PVOID WinQueryWindowPtr(HWND hwnd, LONG index);
BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID value);
PFNWP WinSubclassWindow(HWND hwnd, PFNWP proc);

BOOL WinSetWindowText(HWND hwnd, PCSZ text);
LONG WinQueryWindowText(HWND hwnd, LONG size, PSZ buffer);
BOOL WinSetDlgItemText(HWND dlg, ULONG id, PCSZ text);
ULONG WinQueryDlgItemText(HWND dlg, ULONG id, LONG size, PSZ buffer);

// ---- Positions and visibility ------------------------------------------------------------------
constexpr ULONG SWP_SIZE = 0x0001;
constexpr ULONG SWP_MOVE = 0x0002;
constexpr ULONG SWP_ZORDER = 0x0004;
constexpr ULONG SWP_SHOW = 0x0008;
constexpr ULONG SWP_HIDE = 0x0010;
constexpr ULONG SWP_NOREDRAW = 0x0020;
constexpr ULONG SWP_NOADJUST = 0x0040;
constexpr ULONG SWP_ACTIVATE = 0x0080;
constexpr ULONG SWP_DEACTIVATE = 0x0100;
constexpr ULONG SWP_MINIMIZE = 0x0400;
constexpr ULONG SWP_MAXIMIZE = 0x0800;
constexpr ULONG SWP_RESTORE = 0x1000;
// x, y relative to the parent; hwnd_behind is HWND_TOP, HWND_BOTTOM or a sibling.
BOOL WinSetWindowPos(HWND hwnd, HWND hwnd_behind, LONG x, LONG y, LONG cx, LONG cy, ULONG flags);
BOOL WinQueryWindowPos(HWND hwnd, SWP* swp);
BOOL WinQueryWindowRect(HWND hwnd, RECTL* rect);  // (0, 0, cx, cy)
BOOL WinShowWindow(HWND hwnd, BOOL show);
BOOL WinIsWindowVisible(HWND hwnd);  // the window and all its parents are shown
BOOL WinEnableWindow(HWND hwnd, BOOL enable);
BOOL WinIsWindowEnabled(HWND hwnd);
// Converts count points from one window's coordinates to another's (HWND_DESKTOP: screen).
BOOL WinMapWindowPoints(HWND from, HWND to, POINTL* points, LONG count);

// ---- Messages and queues -----------------------------------------------------------------------
BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Posts to a thread's queue without a window (hmq 0: the calling thread's).
BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2);
// Calls the window procedure; from another thread, waits for the owner thread to run it
// while still answering messages sent to the caller.
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT WinSendDlgItemMsg(HWND dlg, ULONG id, ULONG msg, MPARAM mp1, MPARAM mp2);
// Waits for the next message of the calling thread; FALSE when it is WM_QUIT.
BOOL WinGetMsg(HAB hab, QMSG* msg, HWND filter, ULONG first, ULONG last);
constexpr ULONG PM_REMOVE = 1;
constexpr ULONG PM_NOREMOVE = 0;
BOOL WinPeekMsg(HAB hab, QMSG* msg, HWND filter, ULONG first, ULONG last, ULONG options);
MRESULT WinDispatchMsg(HAB hab, const QMSG* msg);

// ---- Timers ------------------------------------------------------------------------------------
// Starts (or restarts) timer id of hwnd: WM_TIMER every ms milliseconds, never queued twice.
ULONG WinStartTimer(HAB hab, HWND hwnd, ULONG id, ULONG ms);
BOOL WinStopTimer(HAB hab, HWND hwnd, ULONG id);

// ---- Painting ----------------------------------------------------------------------------------
// Returns a presentation space clipped to the invalid area (hps 0) and validates it.
HPS WinBeginPaint(HWND hwnd, HPS hps, RECTL* update);
BOOL WinEndPaint(HPS hps);
HPS WinGetPS(HWND hwnd);  // the whole window, outside WM_PAINT
BOOL WinReleasePS(HPS hps);
BOOL WinInvalidateRect(HWND hwnd, const RECTL* rect, BOOL include_children);  // rect null: all
BOOL WinUpdateWindow(HWND hwnd);
BOOL WinFillRect(HPS hps, const RECTL* rect, LONG color);  // right and top outside

// ---- Z-order, activation, focus, pointer --------------------------------------------------------
HWND WinQueryActiveWindow(HWND desktop);
BOOL WinSetActiveWindow(HWND desktop, HWND hwnd);
HWND WinQueryFocus(HWND desktop);
BOOL WinSetFocus(HWND desktop, HWND hwnd);
BOOL WinQueryPointerPos(HWND desktop, POINTL* p);  // screen coordinates
BOOL WinSetCapture(HWND desktop, HWND hwnd);  // 0 releases
HWND WinQueryCapture(HWND desktop);
LONG WinGetKeyState(HWND desktop, LONG vkey);  // 0x8000: down
// Icon id of the resources of module (NULLHANDLE: the program) as a pointer handle.
HPOINTER WinLoadPointer(HWND desktop, HMODULE module, ULONG id);
BOOL WinDestroyPointer(HPOINTER icon);
// Draws an icon at (x, y) of a presentation space, its transparent parts leaving what is
// there: DP_NORMAL at its size, DP_MINI at half its size.
constexpr ULONG DP_NORMAL = 0x0000;
constexpr ULONG DP_MINI = 0x0004;
BOOL WinDrawPointer(HPS hps, LONG x, LONG y, HPOINTER icon, ULONG flags);

// ---- System values -----------------------------------------------------------------------------
constexpr LONG SV_CXSCREEN = 20;
constexpr LONG SV_CYSCREEN = 21;
constexpr LONG SV_CXICON = 38;
constexpr LONG SV_CYICON = 39;
constexpr LONG SV_CXPOINTER = 40;
constexpr LONG SV_CYPOINTER = 41;
constexpr LONG SV_DBLCLKTIME = 2;
constexpr LONG SV_CXDBLCLK = 3;
constexpr LONG SV_CYDBLCLK = 4;
constexpr LONG SV_CYTITLEBAR = 30;
constexpr LONG SV_CXDLGFRAME = 31;
constexpr LONG SV_CYDLGFRAME = 32;
constexpr LONG SV_CXBORDER = 33;
constexpr LONG SV_CYBORDER = 34;
LONG WinQuerySysValue(HWND desktop, LONG id);

// ---- Error information -------------------------------------------------------------------------
// The last failure of a window service on this thread. The record is followed by its
// message texts; offaoffszMsg is the offset of an array of text offsets, cDetailLevel
// the number of texts.
struct ERRINFO {
  ULONG cbFixedErrInfo;
  ULONG idError;
  ULONG cDetailLevel;
  ULONG offaoffszMsg;
  ULONG offBinaryData;
};
ERRINFO* WinGetErrorInfo(HAB hab);
BOOL WinFreeErrorInfo(ERRINFO* info);
// The first message text of an error record (our helper for the start-up error routines).
PCSZ WinErrorInfoText(const ERRINFO* info);

// ---- Message boxes -----------------------------------------------------------------------------
constexpr ULONG MB_OK = 0x0000;
constexpr ULONG MB_OKCANCEL = 0x0001;
constexpr ULONG MB_RETRYCANCEL = 0x0002;
constexpr ULONG MB_ABORTRETRYIGNORE = 0x0003;
constexpr ULONG MB_YESNO = 0x0004;
constexpr ULONG MB_YESNOCANCEL = 0x0005;
constexpr ULONG MB_CANCEL = 0x0006;
constexpr ULONG MB_ENTER = 0x0007;
constexpr ULONG MB_ICONQUESTION = 0x0010;
constexpr ULONG MB_ICONEXCLAMATION = 0x0020;
constexpr ULONG MB_ICONASTERISK = 0x0030;
constexpr ULONG MB_ICONHAND = 0x0040;
constexpr ULONG MB_ERROR = MB_ICONHAND;
constexpr ULONG MB_INFORMATION = MB_ICONASTERISK;
constexpr ULONG MB_APPLMODAL = 0x0000;
constexpr ULONG MB_MOVEABLE = 0x4000;
constexpr ULONG MBID_OK = 1;
constexpr ULONG MBID_CANCEL = 2;
constexpr ULONG MBID_ABORT = 3;
constexpr ULONG MBID_RETRY = 4;
constexpr ULONG MBID_IGNORE = 5;
constexpr ULONG MBID_YES = 6;
constexpr ULONG MBID_NO = 7;
constexpr ULONG MBID_ENTER = 9;
constexpr ULONG MBID_ERROR = 0xFFFF;
ULONG WinMessageBox(HWND parent, HWND owner, PCSZ text, PCSZ title, ULONG id, ULONG style);

// ---- Clipboard ---------------------------------------------------------------------------------
constexpr ULONG CF_TEXT = 1;
constexpr ULONG CFI_POINTER = 0x0400;
BOOL WinOpenClipbrd(HAB hab);
BOOL WinEmptyClipbrd(HAB hab);
// For CF_TEXT, data is the address of a zero-terminated text that the clipboard copies.
BOOL WinSetClipbrdData(HAB hab, uintptr_t data, ULONG format, ULONG flags);
BOOL WinSetClipbrdText(HAB hab, PCSZ text);  // our helper: CF_TEXT from a text
uintptr_t WinQueryClipbrdData(HAB hab, ULONG format);
BOOL WinCloseClipbrd(HAB hab);

// ---- Switch list (the desktop's list of switchable programs) -------------------------------------
constexpr ULONG SWL_INVISIBLE = 1;
constexpr ULONG SWL_GRAYED = 2;
constexpr ULONG SWL_VISIBLE = 4;
constexpr ULONG SWL_NOTJUMPABLE = 1;
constexpr ULONG SWL_JUMPABLE = 2;
constexpr ULONG PROG_PM = 3;
struct SWCNTRL {
  HWND hwnd;
  HPOINTER hwndIcon;
  LHANDLE hprog;
  PID idProcess;
  ULONG idSession;
  ULONG uchVisibility;
  ULONG fbJump;
  CHAR szSwtitle[64];
  ULONG bProgType;
};
struct SWENTRY {
  HSWITCH hswitch;
  SWCNTRL swctl;
};
// A buffer for WinQuerySwitchList: the entry count followed by the entries.
struct SWBLOCK {
  ULONG cswentry;
  SWENTRY aswentry[1];
};
// With a null buffer: the number of entries. Otherwise fills at most as many entries as
// fit into size bytes and returns how many it delivered.
ULONG WinQuerySwitchList(HAB hab, SWBLOCK* block, ULONG size);
ULONG WinChangeSwitchEntry(HSWITCH hswitch, const SWCNTRL* entry);
ULONG WinSwitchToProgram(HSWITCH hswitch);
