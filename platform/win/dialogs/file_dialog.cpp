// WinFileDlg: the standard open-file dialog. The folder shown, its subfolders and its files
// in two lists, and a field for a typed name or path. Double-clicking a folder (or typing
// one) goes there; choosing a file with OK hands back its full path. Paths are the host's.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/win/controls/internal.h"
#include "platform/win/dialogs.h"
#include "platform/win/dialogs/internal.h"

namespace tvx::win::dlg {
namespace {

namespace fs = std::filesystem;

// Control ids for the dialog's own items; the labels that are never addressed all share id 0xFFFF.
enum : ULONG { kName = 201, kFolderText = 202, kFolders = 203, kFiles = 204 };

// Lives on WinFileDlg's stack for the whole modal run; folder is the folder shown, and every
// relative typed path is resolved against it.
struct FileState {
  FILEDLG* fd = nullptr;
  fs::path folder;
};

// Returns the FileState that initialise stores in the window's user word; each handler below
// checks it for null before use.
FileState* state_of(HWND dlg) { return static_cast<FileState*>(WinQueryWindowPtr(dlg, QWL_USER)); }

// When HOME is unset or empty, the process's working folder stands in for the home folder.
fs::path home() {
  const char* h = std::getenv("HOME");
  return h && *h ? fs::path(h) : fs::current_path();
}

// Folders and files of a folder, sorted, without hidden ones; unreadable folders are empty.
void list_folder(const fs::path& folder, std::vector<std::string>& folders, std::vector<std::string>& files) {
  std::error_code ec;
  // The error_code forms end the loop instead of throwing, so a folder that cannot be opened or
  // read simply lists as empty.
  for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Names starting with '.' are taken as hidden and dropped.
    if (name.empty() || name[0] == '.') continue;
    // On an error both tests report false, so such entries, like sockets or broken links, land in
    // neither list.
    std::error_code kind;
    if (it->is_directory(kind)) {
      folders.push_back(name);
    } else if (it->is_regular_file(kind)) {
      files.push_back(name);
    }
  }
  // Plain std::string order is byte order, so "B" sorts before "a".
  std::sort(folders.begin(), folders.end());
  std::sort(files.begin(), files.end());
}

void show_folder(HWND dlg, FileState* s, const fs::path& folder) {
  std::error_code ec;
  // weakly_canonical resolves ".." and links for the part of the path that exists; if it fails,
  // the path is kept as given.
  fs::path canonical = fs::weakly_canonical(folder, ec);
  s->folder = ec ? folder : canonical;
  WinSetDlgItemText(dlg, kFolderText, s->folder.string().c_str());
  std::vector<std::string> folders, files;
  list_folder(s->folder, folders, files);
  WinSendDlgItemMsg(dlg, kFolders, LM_DELETEALL, nullptr, nullptr);
  WinSendDlgItemMsg(dlg, kFiles, LM_DELETEALL, nullptr, nullptr);
  // ".." is offered everywhere but the root: for "/home" the row appears, but for "/" the root
  // path equals the folder, so it does not.
  if (s->folder.has_parent_path() && s->folder != s->folder.root_path()) {
    WinSendDlgItemMsg(dlg, kFolders, LM_INSERTITEM, MPFROMSHORT(USHORT(LIT_END)), MPFROMP(".."));
  }
  for (const std::string& f : folders) WinSendDlgItemMsg(dlg, kFolders, LM_INSERTITEM, MPFROMSHORT(USHORT(LIT_END)), MPFROMP(f.c_str()));
  for (const std::string& f : files) WinSendDlgItemMsg(dlg, kFiles, LM_INSERTITEM, MPFROMSHORT(USHORT(LIT_END)), MPFROMP(f.c_str()));
}

std::string selected_text(HWND dlg, ULONG list) {
  // LIT_FIRST asks for the first selected row; a negative answer (no selection) gives an empty
  // string.
  const LONG at = SHORT(SHORT1FROMMR(WinSendDlgItemMsg(dlg, list, LM_QUERYSELECTION, MPFROMSHORT(USHORT(LIT_FIRST)), nullptr)));
  if (at < 0) return {};
  char text[CCHMAXPATH];
  WinSendDlgItemMsg(dlg, list, LM_QUERYITEMTEXT, MPFROM2SHORT(USHORT(at), sizeof text), text);
  return text;
}

// The path a typed text stands for: absolute, from the home folder ("~/"), or in the folder shown.
fs::path resolve(const FileState* s, const std::string& typed) {
  // "~/docs" becomes home()/"docs"; other forms such as "~x" fall through and are taken as a
  // relative name.
  if (typed.rfind("~/", 0) == 0) return home() / typed.substr(2);
  if (typed == "~") return home();
  const fs::path p(typed);
  return p.is_absolute() ? p : s->folder / p;
}

// The typed text wins over the file list's selection. A folder is opened and the field cleared,
// and the dialog stays up. Any other path is handed back without checking that the file exists.
void open_or_accept(HWND dlg, FileState* s) {
  char typed[CCHMAXPATH];
  WinQueryDlgItemText(dlg, kName, sizeof typed, typed);
  std::string text = typed;
  if (text.empty()) text = selected_text(dlg, kFiles);
  if (text.empty()) return;
  // lexically_normal folds "a/../b" into "b" before the folder test.
  const fs::path p = resolve(s, text).lexically_normal();
  std::error_code ec;
  if (fs::is_directory(p, ec)) {
    show_folder(dlg, s, p);
    WinSetDlgItemText(dlg, kName, "");
    return;
  }
  const std::string full = p.string();
  if (full.size() >= CCHMAXPATH) return;  // it would not fit the record: the dialog stays
  std::snprintf(s->fd->szFullFile, sizeof s->fd->szFullFile, "%s", full.c_str());
  s->fd->lSRC = 0;
  WinDismissDlg(dlg, DID_OK);
}

void initialise(HWND dlg, FileState* s) {
  WinSetWindowPtr(dlg, QWL_USER, s);
  // Limiting the field to CCHMAXPATH - 1 characters lets open_or_accept read it whole into its
  // CCHMAXPATH buffer together with the terminator.
  WinSendDlgItemMsg(dlg, kName, EM_SETTEXTLIMIT, MPFROMSHORT(CCHMAXPATH - 1), nullptr);
  const std::string start = s->fd->szFullFile;
  fs::path folder = home();
  std::string name;
  std::error_code ec;
  if (!start.empty()) {
    // s->folder is still empty here, so a relative starting name is tested against the process's
    // working folder.
    const fs::path p = resolve(s, start);
    if (fs::is_directory(p, ec)) {
      folder = p;
    } else if (p.has_parent_path() && fs::is_directory(p.parent_path(), ec)) {
      folder = p.parent_path();
      name = p.filename().string();
    } else {
      name = start;
    }
  }
  show_folder(dlg, s, folder);
  WinSetDlgItemText(dlg, kName, name.c_str());
}

MRESULT file_dialog_proc(HWND dlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  FileState* s = state_of(dlg);
  switch (msg) {
    case WM_INITDLG:
      // mp2 carries the create parameter, which is WinFileDlg's FileState. Answering FALSE lets
      // create_dialog focus the first tab stop, the name field.
      initialise(dlg, static_cast<FileState*>(mp2));
      return MRFROMLONG(FALSE);
    case WM_CONTROL:
      if (!s) break;
      // LN_ENTER on the folder list (double click or Enter) opens that folder, or its parent for
      // "..".
      if (SHORT1FROMMP(mp1) == kFolders && SHORT2FROMMP(mp1) == LN_ENTER) {
        const std::string sub = selected_text(dlg, kFolders);
        show_folder(dlg, s, sub == ".." ? s->folder.parent_path() : s->folder / sub);
      } else if (SHORT1FROMMP(mp1) == kFiles && SHORT2FROMMP(mp1) == LN_SELECT) {
        WinSetDlgItemText(dlg, kName, selected_text(dlg, kFiles).c_str());
      } else if (SHORT1FROMMP(mp1) == kFiles && SHORT2FROMMP(mp1) == LN_ENTER) {
        open_or_accept(dlg, s);
      }
      return nullptr;
    case WM_COMMAND:
      // OK is taken here so that WinDefDlgProc cannot end the dialog with DID_OK and no path.
      // Cancel and the rest fall through, and WinDefDlgProc ends the dialog with the button's id.
      if (s && SHORT1FROMMP(mp1) == DID_OK) {
        open_or_accept(dlg, s);
        return nullptr;
      }
      break;
    default:
      break;
  }
  return WinDefDlgProc(dlg, msg, mp1, mp2);
}

}  // namespace
}  // namespace tvx::win::dlg

using namespace tvx::win;

// The parent is ignored: the dialog is always top-level.
HWND WinFileDlg(HWND, HWND owner, FILEDLG* fd) {
  if (!fd) return NULLHANDLE;
  dlg::FileState s;
  s.fd = fd;
  const ULONG label = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER | DT_MNEMONIC;
  const DlgItem items[] = {
      {WC_STATIC, 0xFFFF, "Open ~filename:", 6, 150, 120, 8, label},
      {WC_ENTRYFIELD, dlg::kName, "", 9, 138, 242, 8, WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_MARGIN | ES_AUTOSCROLL},
      {WC_STATIC, 0xFFFF, "Folder:", 6, 122, 32, 8, WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER},
      {WC_STATIC, dlg::kFolderText, "", 40, 122, 214, 8, WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER},
      {WC_STATIC, 0xFFFF, "F~olders:", 6, 110, 100, 8, label},
      {WC_LISTBOX, dlg::kFolders, "", 6, 26, 120, 84, WS_VISIBLE | WS_TABSTOP | WS_GROUP},
      {WC_STATIC, 0xFFFF, "F~iles:", 134, 110, 100, 8, label},
      {WC_LISTBOX, dlg::kFiles, "", 134, 26, 120, 84, WS_VISIBLE | WS_TABSTOP | WS_GROUP},
      {WC_BUTTON, DID_OK, fd->pszOKButton ? fd->pszOKButton : "~OK", 6, 4, 50, 14,
       WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON | BS_DEFAULT},
      {WC_BUTTON, DID_CANCEL, "Cancel", 62, 4, 50, 14, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON},
  };
  const DlgTemplate t{0, fd->pszTitle ? fd->pszTitle : "Open", 0, 0, 260, 162, WS_VISIBLE,
                      FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER | FCF_CLOSEBUTTON, "8.Helv", items};
  // lSRC stays 1 unless open_or_accept stores a chosen path.
  fd->lSRC = 1;
  const HWND dlg = dlg::create_dialog(t, HWND_DESKTOP, owner, dlg::file_dialog_proc, NULLHANDLE, &s,
                                      (fd->fl & FDS_CENTER) ? dlg::Placement::CentreOnOwner : dlg::Placement::CentreOnScreen);
  if (!dlg) return NULLHANDLE;
  fd->lReturn = LONG(WinProcessDlg(dlg));
  // Every result other than DID_OK is reported as DID_CANCEL, so callers see only the two values.
  if (fd->lReturn != LONG(DID_OK)) fd->lReturn = DID_CANCEL;
  WinDestroyWindow(dlg);
  // The handle is returned after the window is destroyed; it only tells the caller the dialog ran.
  return dlg;
}
