// Dialogs: dialog windows made from dialog templates (resources.h), modal loops, the
// default dialog procedure with keyboard navigation, and the standard font and file
// dialogs. Message boxes (WinMessageBox) are declared in win.h and built on these.
//
// A dialog procedure receives WM_INITDLG (mp1: the control that gets the focus, mp2: the
// creation parameter; answer TRUE when it set the focus itself), then WM_CONTROL and
// WM_COMMAND from its controls, and passes everything it does not handle to WinDefDlgProc.
// WinDefDlgProc ends a top-level dialog with the id of a push button's WM_COMMAND, ends it
// with DID_CANCEL on WM_CLOSE, and runs the keyboard: Tab/BackTab over WS_TABSTOP controls,
// arrows within a WS_GROUP group, Enter for the default push button, Escape for Cancel (or
// WM_CLOSE when there is no DID_CANCEL button), "~" mnemonics with Alt or plain letters.
//
// Modal loops (WinProcessDlg, WinDlgBox) run on the calling thread and dispatch every
// message of that thread, so the owner keeps its timers and paints; the owner's frame is
// disabled meanwhile. A WM_QUIT arriving during the loop ends the dialog with DID_CANCEL
// and is posted again, so the program's own loop ends too.
//
// Implementation: dialogs/: dialog.cpp (creation, modal loop), keys.cpp (WinDefDlgProc),
// font_dialog.cpp, file_dialog.cpp, msgbox.cpp.
#pragma once

#include "platform/win/win.h"

constexpr ULONG DID_OK = 1;
constexpr ULONG DID_CANCEL = 2;
constexpr ULONG DID_ERROR = 0xFFFF;

// Creates dialog template id of module (NULLHANDLE: the program's resources) as a child of
// parent (HWND_DESKTOP: a top-level dialog) owned by owner, running proc. The dialog is
// shown when its template has WS_VISIBLE. 0 when the template or a window cannot be made.
HWND WinLoadDlg(HWND parent, HWND owner, PFNWP proc, HMODULE module, ULONG id, PVOID create_params);
// Shows the dialog and runs its modal loop until WinDismissDlg; returns that result.
ULONG WinProcessDlg(HWND dlg);
// WinLoadDlg, WinProcessDlg and WinDestroyWindow; DID_ERROR when it cannot be loaded.
ULONG WinDlgBox(HWND parent, HWND owner, PFNWP proc, HMODULE module, ULONG id, PVOID create_params);
// Hides the dialog and ends its modal loop with result.
BOOL WinDismissDlg(HWND dlg, ULONG result);
MRESULT WinDefDlgProc(HWND dlg, ULONG msg, MPARAM mp1, MPARAM mp2);

// ---- Font dialog ---------------------------------------------------------------------------------
constexpr ULONG FNTS_CENTER = 0x0001;          // centred on its owner
constexpr ULONG FNTS_INITFROMFATTRS = 0x0080;  // start from fAttrs
constexpr ULONG FNTS_BITMAPONLY = 0x0100;      // offer the classic bitmap faces only

struct FONTDLG {
  ULONG cbSize;
  HPS hpsScreen;             // not used
  PCSZ pszTitle;             // null: "Font"
  PCSZ pszPreview;           // null: the family name
  PSZ pszFamilyname;         // filled with the chosen family
  LONG fxPointSize;          // point size, 16.16 fixed point (in and out)
  ULONG fl;                  // FNTS_*
  ULONG flStyle;             // not used
  LONG clrFore;              // preview text colour (colour index)
  LONG clrBack;              // preview background colour
  ULONG ulUser;
  LONG lReturn;              // DID_OK or DID_CANCEL
  FATTRS fAttrs;             // the chosen font (in with FNTS_INITFROMFATTRS)
  USHORT usFamilyBufLen;     // size of pszFamilyname
};

// Runs the font dialog modally. The user's answer is fd->lReturn (DID_OK or DID_CANCEL);
// with DID_OK, fAttrs (face, line height lMaxBaselineExt, lAveCharWidth, bold and italic in
// fsSelection), fxPointSize and the family name hold the choice. Returns the (ended)
// dialog's handle, 0 when it could not run.
HWND WinFontDlg(HWND parent, HWND owner, FONTDLG* fd);

// ---- File dialog ---------------------------------------------------------------------------------
constexpr ULONG CCHMAXPATH = 260;
constexpr ULONG FDS_CENTER = 0x0001;
constexpr ULONG FDS_OPEN_DIALOG = 0x0100;

struct FILEDLG {
  ULONG cbSize;
  ULONG fl;                 // FDS_*
  ULONG ulUser;
  LONG lReturn;             // DID_OK or DID_CANCEL
  LONG lSRC;                // 0 when a file was chosen
  PCSZ pszTitle;            // null: "Open"
  PCSZ pszOKButton;         // null: "~OK"
  CHAR szFullFile[CCHMAXPATH];  // in: the file to start from; out: the chosen full path
};

// Runs the open-file dialog modally: the folder list, the file list of the current folder
// and a typed path. Same result conventions as WinFontDlg.
HWND WinFileDlg(HWND parent, HWND owner, FILEDLG* fd);
