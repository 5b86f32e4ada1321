// Controls: push buttons, check boxes, radio buttons and user buttons (WC_BUTTON); static
// texts, group boxes and icons (WC_STATIC); entry fields (WC_ENTRYFIELD); the multi-line
// entry field (WC_MLE); list boxes (WC_LISTBOX); drop-down and combination boxes
// (WC_COMBOBOX); spin buttons (WC_SPINBUTTON); the notebook (WC_NOTEBOOK).
//
// Controls tell their owner what happened with WM_CONTROL (mp1: control id in the low 16
// bits, notification code in the high 16 bits; mp2: the control window or the record
// named below). Push buttons and user buttons post WM_COMMAND (mp1: id; mp2: source
// CMDSRC_PUSHBUTTON, pointer flag) to their owner instead. Setting a control's text with
// WinSetWindowText counts as a change of it (entry fields report EN_CHANGE).
//
// Implementation: controls/, a file per control; every control draws through the style
// painter (controls/style_painter.cpp) in 8.Helv with the suite's 3-D look.
#pragma once

#include "platform/win/win.h"

// ---- Buttons (WC_BUTTON) ----------------------------------------------------------------------
// Primary styles (low 4 bits).
constexpr ULONG BS_PUSHBUTTON = 0x0000;
constexpr ULONG BS_CHECKBOX = 0x0001;        // the owner sets the check state
constexpr ULONG BS_AUTOCHECKBOX = 0x0002;    // toggles itself when clicked
constexpr ULONG BS_RADIOBUTTON = 0x0003;     // the owner sets the check state
constexpr ULONG BS_AUTORADIOBUTTON = 0x0004; // checks itself and unchecks its group
constexpr ULONG BS_USERBUTTON = 0x0007;      // the owner draws it (BN_PAINT)
constexpr ULONG BS_PRIMARYSTYLES = 0x000F;
constexpr ULONG BS_DEFAULT = 0x0400;         // the push button Enter presses
constexpr ULONG BS_NOPOINTERFOCUS = 0x0800;  // a click does not take the keyboard focus

// A group of radio buttons is a run of radio-button siblings in creation order; a radio
// button with WS_GROUP, or any other kind of window, starts a new run.
constexpr ULONG BM_CLICK = 0x0120;            // as if clicked
constexpr ULONG BM_QUERYCHECKINDEX = 0x0121;  // answer: index of the checked radio button of the group, -1 none
constexpr ULONG BM_QUERYHILITE = 0x0122;      // answer: TRUE while pressed
constexpr ULONG BM_SETHILITE = 0x0123;        // mp1: TRUE pressed look; answer: the previous state
constexpr ULONG BM_QUERYCHECK = 0x0124;       // answer: 0 unchecked, 1 checked
constexpr ULONG BM_SETCHECK = 0x0125;         // mp1: 0 or 1; answer: the previous state (not notified)
constexpr ULONG BM_SETDEFAULT = 0x0126;       // mp1: TRUE makes the push button the default one

// Notification codes (WM_CONTROL).
constexpr USHORT BN_CLICKED = 1;
constexpr USHORT BN_DBLCLICKED = 2;
constexpr USHORT BN_PAINT = 3;  // user buttons: mp2 points to a USERBUTTON; paint with its hps now

// What a user button asks its owner to draw (valid during the WM_CONTROL only).
struct USERBUTTON {
  HWND hwnd;
  HPS hps;  // the button's presentation space (button coordinates)
  ULONG fsState;
  ULONG fsStateOld;
};
constexpr ULONG BDS_HILITED = 0x0100;  // pressed
constexpr ULONG BDS_DISABLED = 0x0200;
constexpr ULONG BDS_DEFAULT = 0x0400;

// ---- Static controls (WC_STATIC) ----------------------------------------------------------------
// Kind (low 7 bits) and the text layout (DT_*) of SS_TEXT.
constexpr ULONG SS_TEXT = 0x0001;
constexpr ULONG SS_GROUPBOX = 0x0002;  // a frame with its text at the top
constexpr ULONG SS_ICON = 0x0003;      // text "#n": icon n of the dialog's module; or SM_SETHANDLE
constexpr ULONG DT_LEFT = 0x0000;
constexpr ULONG DT_CENTER = 0x0100;
constexpr ULONG DT_RIGHT = 0x0200;
constexpr ULONG DT_TOP = 0x0000;
constexpr ULONG DT_VCENTER = 0x0400;
constexpr ULONG DT_BOTTOM = 0x0800;
constexpr ULONG DT_MNEMONIC = 0x2000;   // "~x" underlines x; Alt+x then moves to the next control
constexpr ULONG DT_WORDBREAK = 0x4000;  // wraps at blanks; "\n" always breaks a line

constexpr ULONG SM_SETHANDLE = 0x0100;    // mp1: HPOINTER shown by an SS_ICON static (0: none); not destroyed by it
constexpr ULONG SM_QUERYHANDLE = 0x0101;  // answer: the HPOINTER shown

// ---- Entry fields (WC_ENTRYFIELD) ----------------------------------------------------------------
constexpr ULONG ES_LEFT = 0x0000;
constexpr ULONG ES_CENTER = 0x0001;
constexpr ULONG ES_RIGHT = 0x0002;
constexpr ULONG ES_AUTOSCROLL = 0x0004;
constexpr ULONG ES_MARGIN = 0x0008;      // a sunken border around the field
constexpr ULONG ES_READONLY = 0x0020;
constexpr ULONG ES_UNREADABLE = 0x0080;  // shows "*" for every character (passwords)

// A new field holds at most 32 characters. Texts set by the program are cut to the limit.
constexpr ULONG EM_QUERYCHANGED = 0x0140;  // answer: TRUE when changed since the last query
constexpr ULONG EM_QUERYSEL = 0x0141;      // answer: first (low 16 bits), end (high 16 bits)
constexpr ULONG EM_SETSEL = 0x0142;        // mp1: first, end (MPFROM2SHORT)
constexpr ULONG EM_SETTEXTLIMIT = 0x0143;  // mp1: most characters (1..32767)
constexpr ULONG EM_QUERYREADONLY = 0x0144;
constexpr ULONG EM_SETREADONLY = 0x0145;   // mp1: TRUE read-only

constexpr USHORT EN_SETFOCUS = 0x0001;
constexpr USHORT EN_KILLFOCUS = 0x0002;
constexpr USHORT EN_CHANGE = 0x0004;
constexpr USHORT EN_OVERFLOW = 0x0010;  // typing met the text limit

// ---- Multi-line entry field (WC_MLE) ------------------------------------------------------------
constexpr ULONG MLS_WORDWRAP = 0x0001;
constexpr ULONG MLS_BORDER = 0x0002;
constexpr ULONG MLS_VSCROLL = 0x0004;
constexpr ULONG MLS_READONLY = 0x0010;
constexpr ULONG MLS_IGNORETAB = 0x0020;  // Tab moves on to the next control

// A new field holds at most 65535 characters; lines end with "\n".
constexpr ULONG MLM_SETTEXTLIMIT = 0x01B0;     // mp1: most characters
constexpr ULONG MLM_QUERYTEXTLENGTH = 0x01B1;  // answer: characters held
constexpr ULONG MLM_SETREADONLY = 0x01B2;      // mp1: TRUE read-only
constexpr ULONG MLM_QUERYREADONLY = 0x01B3;
constexpr ULONG MLM_SETSEL = 0x01B4;           // mp1: anchor, mp2: cursor (character offsets)
constexpr ULONG MLM_QUERYSEL = 0x01B5;         // mp1: 0 anchor, 1 cursor; answer: the offset
constexpr ULONG MLM_INSERT = 0x01B6;           // mp1: text replacing the selection; answer: characters inserted

constexpr USHORT MLN_OVERFLOW = 0x0001;
constexpr USHORT MLN_CHANGE = 0x0007;
constexpr USHORT MLN_SETFOCUS = 0x0008;
constexpr USHORT MLN_KILLFOCUS = 0x0009;

// ---- List boxes (WC_LISTBOX) and combination boxes (WC_COMBOBOX) ---------------------------------
// One item may be selected at a time. Indexes count from 0.
constexpr ULONG LM_QUERYITEMCOUNT = 0x0160;      // answer: the number of items
constexpr ULONG LM_INSERTITEM = 0x0161;          // mp1: index or LIT_END/LIT_SORT*, mp2: text; answer: its index
constexpr ULONG LM_SETTOPINDEX = 0x0162;         // mp1: index of the first item shown
constexpr ULONG LM_DELETEITEM = 0x0163;          // mp1: index; answer: items left
constexpr ULONG LM_SELECTITEM = 0x0164;          // mp1: index (LIT_NONE: all), mp2: TRUE select, FALSE deselect
constexpr ULONG LM_QUERYSELECTION = 0x0165;      // mp1: LIT_FIRST; answer: selected index or LIT_NONE
constexpr ULONG LM_SETITEMTEXT = 0x0166;         // mp1: index, mp2: text
constexpr ULONG LM_QUERYITEMTEXTLENGTH = 0x0167; // mp1: index; answer: length or LIT_ERROR
constexpr ULONG LM_QUERYITEMTEXT = 0x0168;       // mp1: index, buffer size (MPFROM2SHORT); mp2: buffer; answer: length
constexpr ULONG LM_SETITEMHANDLE = 0x0169;       // mp1: index, mp2: a value kept with the item
constexpr ULONG LM_QUERYITEMHANDLE = 0x016A;     // mp1: index; answer: that value
constexpr ULONG LM_QUERYTOPINDEX = 0x016C;
constexpr ULONG LM_DELETEALL = 0x016D;

constexpr LONG LIT_END = -1;
constexpr LONG LIT_SORTASCENDING = -2;
constexpr LONG LIT_SORTDESCENDING = -3;
constexpr LONG LIT_FIRST = -1;
constexpr LONG LIT_NONE = -1;
constexpr LONG LIT_MEMERROR = -2;
constexpr LONG LIT_ERROR = -3;

// List box notifications (mp2: the list box).
constexpr USHORT LN_SELECT = 1;  // the selection changed (also by LM_SELECTITEM)
constexpr USHORT LN_SETFOCUS = 2;
constexpr USHORT LN_KILLFOCUS = 3;
constexpr USHORT LN_ENTER = 5;   // double click or Enter on an item

// Combination boxes: an entry field with a list. They take the LM_* messages and
// EM_SETTEXTLIMIT; their window text is the entry field's.
constexpr ULONG CBS_DROPDOWN = 0x0002;      // editable field, list on demand
constexpr ULONG CBS_DROPDOWNLIST = 0x0004;  // the field shows the selected item only
constexpr ULONG CBM_SHOWLIST = 0x0170;      // mp1: TRUE opens the list, FALSE closes it
constexpr ULONG CBM_ISLISTSHOWING = 0x0171;

constexpr USHORT CBN_EFCHANGE = 1;  // the field's text changed (also when a selection fills it)
constexpr USHORT CBN_LBSELECT = 4;  // the list's selection changed
constexpr USHORT CBN_SHOWLIST = 6;
constexpr USHORT CBN_ENTER = 7;

// ---- Spin buttons (WC_SPINBUTTON) ----------------------------------------------------------------
constexpr ULONG SPBS_ALLCHARACTERS = 0x0000;
constexpr ULONG SPBS_NUMERICONLY = 0x0001;
constexpr ULONG SPBS_READONLY = 0x0002;   // the value changes only by the arrows and keys
constexpr ULONG SPBS_MASTER = 0x0010;     // draws its own arrows (every spin button does)
constexpr ULONG SPBS_SERVANT = 0x0000;
constexpr ULONG SPBS_JUSTLEFT = 0x0008;
constexpr ULONG SPBS_JUSTRIGHT = 0x0004;
constexpr ULONG SPBS_JUSTCENTER = 0x000C;

// A numeric spin button holds a value within its limits (clamped); a spin button over an
// array holds an index into it. SPBM_SETCURRENTVALUE always reports SPBN_CHANGE; spinning
// reports it only when the value moved.
constexpr ULONG SPBM_SETLIMITS = 0x01A0;        // mp1: upper, mp2: lower (numeric; clamps the value quietly)
constexpr ULONG SPBM_SETCURRENTVALUE = 0x01A1;  // mp1: value (numeric) or index (array)
constexpr ULONG SPBM_QUERYVALUE = 0x01A2;       // mp1: LONG* to fill; mp2: MPFROM2SHORT(0, SPBQ_*); answer: TRUE when valid
constexpr ULONG SPBM_SETARRAY = 0x01A3;         // mp1: const char* const* texts (copied), mp2: count; index 0 shown
constexpr ULONG SPBM_SPINUP = 0x01A4;           // mp1: steps
constexpr ULONG SPBM_SPINDOWN = 0x01A5;         // mp1: steps
constexpr ULONG SPBM_QUERYLIMITS = 0x01A6;      // mp1: LONG* upper, mp2: LONG* lower
constexpr ULONG SPBM_SETTEXTLIMIT = 0x01A7;     // mp1: most characters typed

constexpr USHORT SPBQ_UPDATEIFVALID = 0;  // take a typed value when it is valid
constexpr USHORT SPBQ_ALWAYSUPDATE = 1;   // take a typed value, clamped
constexpr USHORT SPBQ_DONOTUPDATE = 3;    // report the value held

constexpr USHORT SPBN_UPARROW = 0x020A;
constexpr USHORT SPBN_DOWNARROW = 0x020B;
constexpr USHORT SPBN_CHANGE = 0x020D;
constexpr USHORT SPBN_SETFOCUS = 0x020E;
constexpr USHORT SPBN_KILLFOCUS = 0x020F;

// ---- Notebook (WC_NOTEBOOK) ------------------------------------------------------------------------
// Pages in order; a major page gets a tab, minor pages follow it and are reached with the
// page buttons (they have no tab of their own). Each page shows one page window.
constexpr ULONG BKS_BACKPAGESTR = 0x0004;  // back pages drawn at the top right
constexpr ULONG BKS_MAJORTABTOP = 0x0020;  // major tabs along the top
constexpr ULONG BKS_SPIRALBIND = 0x0400;
constexpr ULONG BKS_STATUSTEXTCENTER = 0x2000;
constexpr ULONG BKS_TABTEXTCENTER = 0x8000;

constexpr ULONG BKM_INSERTPAGE = 0x0350;          // mp1: reference page id, mp2: MPFROM2SHORT(page style BKA_*, order BKA_*); answer: new page id
constexpr ULONG BKM_DELETEPAGE = 0x0351;          // mp1: page id, mp2: BKA_SINGLE or BKA_ALL
constexpr ULONG BKM_TURNTOPAGE = 0x0352;          // mp1: page id
constexpr ULONG BKM_QUERYPAGEID = 0x0353;         // mp1: reference page id, mp2: MPFROM2SHORT(BKA_FIRST/LAST/NEXT/PREV/TOP, 0 or BKA_MAJOR/BKA_MINOR)
constexpr ULONG BKM_QUERYPAGECOUNT = 0x0354;      // answer: the number of pages
constexpr ULONG BKM_SETPAGEWINDOWHWND = 0x0355;   // mp1: page id, mp2: the page's window (becomes the notebook's child)
constexpr ULONG BKM_QUERYPAGEWINDOWHWND = 0x0356; // mp1: page id
constexpr ULONG BKM_SETTABTEXT = 0x0357;          // mp1: page id, mp2: text
constexpr ULONG BKM_QUERYTABTEXT = 0x0358;        // mp1: page id, mp2: BOOKTEXT*; answer: length
constexpr ULONG BKM_SETSTATUSLINETEXT = 0x0359;   // mp1: page id, mp2: text
constexpr ULONG BKM_QUERYSTATUSLINETEXT = 0x035A; // mp1: page id, mp2: BOOKTEXT*; answer: length
constexpr ULONG BKM_SETDIMENSIONS = 0x035B;       // mp1: MPFROM2SHORT(cx, cy) pixels, mp2: BKA_MAJORTAB/MINORTAB/PAGEBUTTON
constexpr ULONG BKM_QUERYPAGESTYLE = 0x035C;      // mp1: page id; answer: its BKA_* style
constexpr ULONG BKM_SETNOTEBOOKCOLORS = 0x0364;   // mp1: colour index, mp2: BKA_*COLORINDEX

// Page styles and insertion orders (BKM_INSERTPAGE, BKM_QUERYPAGEID).
constexpr USHORT BKA_STATUSTEXTON = 0x0001;
constexpr USHORT BKA_MAJOR = 0x0040;
constexpr USHORT BKA_MINOR = 0x0080;
constexpr USHORT BKA_AUTOPAGESIZE = 0x0100;  // the page window is sized to the page area
constexpr USHORT BKA_LAST = 0x0002;
constexpr USHORT BKA_FIRST = 0x0004;
constexpr USHORT BKA_NEXT = 0x0008;
constexpr USHORT BKA_PREV = 0x0010;
constexpr USHORT BKA_TOP = 0x0020;  // the page shown now
// BKM_DELETEPAGE.
constexpr ULONG BKA_SINGLE = 0x0001;
constexpr ULONG BKA_ALL = 0x0002;
// BKM_SETDIMENSIONS.
constexpr ULONG BKA_MAJORTAB = 0x0001;
constexpr ULONG BKA_MINORTAB = 0x0002;
constexpr ULONG BKA_PAGEBUTTON = 0x0100;
// BKM_SETNOTEBOOKCOLORS.
constexpr ULONG BKA_BACKGROUNDPAGECOLORINDEX = 0x0001;
constexpr ULONG BKA_BACKGROUNDMAJORCOLORINDEX = 0x0003;
constexpr ULONG BKA_FOREGROUNDMAJORCOLORINDEX = 0x0007;

struct BOOKTEXT {
  PSZ pString;
  ULONG textLen;  // size of the buffer
};

// Sent when another page is shown (mp2: PAGESELECTNOTIFY*).
constexpr USHORT BKN_PAGESELECTED = 130;
struct PAGESELECTNOTIFY {
  HWND hwndBook;
  ULONG ulPageIdCur;
  ULONG ulPageIdNew;
};

// ---- Small helpers for dialog procedures --------------------------------------------------------------
inline USHORT WinCheckButton(HWND dlg, ULONG id, USHORT state) {
  return SHORT1FROMMR(WinSendDlgItemMsg(dlg, id, BM_SETCHECK, MPFROMSHORT(state), nullptr));
}
inline USHORT WinQueryButtonCheckstate(HWND dlg, ULONG id) {
  return SHORT1FROMMR(WinSendDlgItemMsg(dlg, id, BM_QUERYCHECK, nullptr, nullptr));
}
inline BOOL WinEnableControl(HWND dlg, ULONG id, BOOL enable) {
  return WinEnableWindow(WinWindowFromID(dlg, id), enable);
}
