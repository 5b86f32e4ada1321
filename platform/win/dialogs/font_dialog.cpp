// WinFontDlg: the standard font dialog. Faces in one list (the classic bitmap faces, and
// unless FNTS_BITMAPONLY every scalable family fontconfig knows), styles and point sizes in
// two more, a sample in the caller's colours, OK and Cancel. The choice comes back as font
// attributes: face, line height in pixels, average width, bold and italic.
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <strings.h>
#include <vector>

#include "platform/win/controls/internal.h"
#include "platform/win/controls/style_painter.h"
#include "platform/win/dialogs.h"
#include "platform/win/dialogs/internal.h"

namespace tvx::win::dlg {
namespace {

constexpr const char* kPreviewClass = "#fontsample";
// Control ids of the dialog's items; the group box around the sample has its own id, while the
// labels share 0xFFFF.
enum : ULONG { kFaces = 101, kStyles = 102, kSizes = 103, kSample = 104, kSampleGroup = 105 };

// The faces every desktop of this kind offered, drawn here by their look-alikes.
const char* const kBitmapFaces[] = {"Courier", "Helv", "System Monospaced", "System Proportional", "Tms Rmn"};
// Bitmap faces get this short size list; all other faces get kScalableSizes.
const int kBitmapSizes[] = {8, 10, 12, 14, 18, 24};
const int kScalableSizes[] = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 32, 36, 48, 72};
// A style's index doubles as its bits: 1 is bold and 2 is italic, so "Bold Italic" at index 3 sets
// both.
const char* const kStyleNames[] = {"Normal", "Bold", "Italic", "Bold Italic"};

// Lives on WinFontDlg's stack during the modal run. face, style and size are indexes into faces,
// kStyleNames and sizes, and each is kept in step with its list's selection.
struct FontState {
  FONTDLG* fd = nullptr;
  std::vector<std::string> faces;
  size_t bitmap_faces = 0;  // the first faces of the list are bitmap faces
  std::vector<int> sizes;
  LONG face = 0, style = 0, size = 0;
};

std::vector<std::string> scalable_families() {
  // A std::set both removes the repeats that a family's several style files produce and sorts the
  // names.
  std::set<std::string> names;
  // If fontconfig cannot start, only the bitmap faces are offered.
  if (!FcInit()) return {};
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  if (FcFontSet* set = FcFontList(nullptr, pattern, objects)) {
    for (int i = 0; i < set->nfont; ++i) {
      FcChar8* family = nullptr;
      if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch && family && family[0]) {
        names.insert(reinterpret_cast<const char*>(family));
      }
    }
    FcFontSetDestroy(set);
  }
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return std::vector<std::string>(names.begin(), names.end());
}

USHORT selection_bits(LONG style) {
  // For example, style 3 gives FATTR_SEL_BOLD | FATTR_SEL_ITALIC, and style 0 gives neither.
  return USHORT(((style & 1) ? FATTR_SEL_BOLD : 0) | ((style & 2) ? FATTR_SEL_ITALIC : 0));
}

FATTRS attrs_of(const FontState* s) {
  FATTRS fa{};
  fa.usRecordLength = sizeof fa;
  fa.fsSelection = selection_bits(s->style);
  if (!s->faces.empty()) std::snprintf(fa.szFacename, sizeof fa.szFacename, "%s", s->faces[size_t(s->face)].c_str());
  // The line height in pixels comes from the chosen point size: 8 points gives (8*1152 + 360) /
  // 720 = 13 pixels. With no sizes listed, 8 points is used.
  fa.lMaxBaselineExt = points_to_pixels(s->sizes.empty() ? 8 : s->sizes[size_t(s->size)]);
  fa.fsFontUse = FATTR_FONTUSE_NOMIX;
  return fa;
}

FontState* state_of(HWND dlg) { return static_cast<FontState*>(WinQueryWindowPtr(dlg, QWL_USER)); }

void fill_sizes(HWND dlg, FontState* s, int keep_points) {
  s->sizes.clear();
  // A face's place in the list decides its size list: indexes below bitmap_faces get the bitmap
  // sizes.
  if (size_t(s->face) < s->bitmap_faces) {
    s->sizes.assign(std::begin(kBitmapSizes), std::end(kBitmapSizes));
  } else {
    s->sizes.assign(std::begin(kScalableSizes), std::end(kScalableSizes));
  }
  WinSendDlgItemMsg(dlg, kSizes, LM_DELETEALL, nullptr, nullptr);
  LONG best = 0;
  for (size_t i = 0; i < s->sizes.size(); ++i) {
    WinSendDlgItemMsg(dlg, kSizes, LM_INSERTITEM, MPFROMSHORT(USHORT(LIT_END)), MPFROMP(std::to_string(s->sizes[i]).c_str()));
    // The strict "<" keeps the earlier entry on a tie: asked for 13, both 12 and 14 differ by 1,
    // so 12 is selected.
    if (std::abs(s->sizes[i] - keep_points) < std::abs(s->sizes[size_t(best)] - keep_points)) best = LONG(i);
  }
  s->size = best;
  WinSendDlgItemMsg(dlg, kSizes, LM_SELECTITEM, MPFROMSHORT(USHORT(best)), MPFROMLONG(TRUE));
}

// The point size whose line height is nearest to a height in pixels.
int points_for(LONG pixels) {
  // Searches 4 to 96 points, and an exact match stops improving. For 13 pixels, 8 points gives
  // exactly 13, so 8 is chosen.
  int best = 8;
  for (int p = 4; p <= 96; ++p) {
    if (std::abs(points_to_pixels(p) - pixels) < std::abs(points_to_pixels(best) - pixels)) best = p;
  }
  return best;
}

void initialise(HWND dlg, FontState* s) {
  FONTDLG* fd = s->fd;
  WinSetWindowPtr(dlg, QWL_USER, s);
  std::string face = fd->pszFamilyname && fd->pszFamilyname[0] ? fd->pszFamilyname : "Helv";
  // The caller's size is 16.16 fixed point, so shifting by 16 keeps the whole points, for example
  // 0xC0000 gives 12. A size of zero or below means 8.
  int points = fd->fxPointSize > 0 ? int(fd->fxPointSize >> 16) : 8;
  // With FNTS_INITFROMFATTRS, the attributes override the family name and size: the size comes
  // from the line height in pixels, and the style from the bold and italic bits.
  if (fd->fl & FNTS_INITFROMFATTRS) {
    face = std::string(fd->fAttrs.szFacename, strnlen(fd->fAttrs.szFacename, sizeof fd->fAttrs.szFacename));
    if (fd->fAttrs.lMaxBaselineExt > 0) points = points_for(fd->fAttrs.lMaxBaselineExt);
    s->style = ((fd->fAttrs.fsSelection & FATTR_SEL_BOLD) ? 1 : 0) | ((fd->fAttrs.fsSelection & FATTR_SEL_ITALIC) ? 2 : 0);
  }
  // Faces are matched without regard to case, so "helv" selects "Helv".
  auto listed = std::find_if(s->faces.begin(), s->faces.end(), [&](const std::string& f) { return !strcasecmp(f.c_str(), face.c_str()); });
  if (listed == s->faces.end() && !face.empty()) {
    // A face the list lacks (a saved setting from elsewhere) is offered first, as it is.
    s->faces.insert(s->faces.begin(), face);
    // Counting the inserted face among the bitmap faces gives it the bitmap size list and keeps
    // the existing bitmap faces below the boundary.
    ++s->bitmap_faces;
    listed = s->faces.begin();
  }
  for (const std::string& f : s->faces) {
    WinSendDlgItemMsg(dlg, kFaces, LM_INSERTITEM, MPFROMSHORT(USHORT(LIT_END)), MPFROMP(f.c_str()));
  }
  for (const char* name : kStyleNames) WinSendDlgItemMsg(dlg, kStyles, LM_INSERTITEM, MPFROMSHORT(USHORT(LIT_END)), MPFROMP(name));
  s->face = LONG(listed - s->faces.begin());
  WinSendDlgItemMsg(dlg, kFaces, LM_SELECTITEM, MPFROMSHORT(USHORT(s->face)), MPFROMLONG(TRUE));
  WinSendDlgItemMsg(dlg, kStyles, LM_SELECTITEM, MPFROMSHORT(USHORT(s->style)), MPFROMLONG(TRUE));
  // fill_sizes runs after face is set, because the size list depends on it; it then selects the
  // size nearest to the start value.
  fill_sizes(dlg, s, points);
}

void accept(HWND dlg, FontState* s) {
  FONTDLG* fd = s->fd;
  FATTRS fa = attrs_of(s);
  // The caller's code page is carried over, since attrs_of leaves it zero.
  fa.usCodePage = fd->fAttrs.usCodePage;
  const HPS hps = GpiCreatePS(0, NULLHANDLE, nullptr, 0);
  if (GpiCreateLogFont(hps, nullptr, 1, &fa) != GPI_ERROR && GpiSetCharSet(hps, 1)) {
    FONTMETRICS fm{};
    // The average width is filled in only when the font can be made and measured; otherwise it
    // stays zero from attrs_of.
    if (GpiQueryFontMetrics(hps, sizeof fm, &fm)) fa.lAveCharWidth = fm.lAveCharWidth;
  }
  GpiDestroyPS(hps);
  fd->fAttrs = fa;
  // The chosen size goes back as 16.16 fixed point, for example 12 points becomes 12 << 16.
  fd->fxPointSize = LONG(s->sizes[size_t(s->size)]) << 16;
  if (fd->pszFamilyname && fd->usFamilyBufLen > 0) {
    // snprintf cuts the name to usFamilyBufLen - 1 characters and always terminates it.
    std::snprintf(fd->pszFamilyname, fd->usFamilyBufLen, "%s", s->faces[size_t(s->face)].c_str());
  }
  WinDismissDlg(dlg, DID_OK);
}

MRESULT font_dialog_proc(HWND dlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  FontState* s = state_of(dlg);
  switch (msg) {
    case WM_INITDLG:
      initialise(dlg, static_cast<FontState*>(mp2));
      return MRFROMLONG(FALSE);
    case WM_CONTROL: {
      // LN_ENTER from any of the lists accepts the current choice, just as OK does.
      if (s && SHORT2FROMMP(mp1) == LN_ENTER) {  // a double click or Enter in a list: OK
        accept(dlg, s);
        return nullptr;
      }
      if (!s || SHORT2FROMMP(mp1) != LN_SELECT) break;
      // mp2 carries the notifying list's handle, so the selection is read from whichever list sent
      // LN_SELECT.
      const LONG at = SHORT(SHORT1FROMMR(WinSendMsg(HWNDFROMMP(mp2), LM_QUERYSELECTION, MPFROMSHORT(USHORT(LIT_FIRST)), nullptr)));
      if (at < 0) break;
      switch (SHORT1FROMMP(mp1)) {
        case kFaces: {
          const bool was_bitmap = size_t(s->face) < s->bitmap_faces;
          const int points = s->sizes.empty() ? 8 : s->sizes[size_t(s->size)];
          s->face = at;
          // The size list is rebuilt only when the new face crosses between bitmap and scalable,
          // and it keeps the size nearest to the current one. Otherwise the size index stays
          // valid.
          if (was_bitmap != (size_t(at) < s->bitmap_faces)) fill_sizes(dlg, s, points);
          break;
        }
        case kStyles: s->style = at; break;
        case kSizes: s->size = at; break;
        default: break;
      }
      // Every selection change repaints the sample with the new attributes.
      WinInvalidateRect(WinWindowFromID(dlg, kSample), nullptr, FALSE);
      return nullptr;
    }
    case WM_COMMAND:
      // OK is handled here so the attributes are written back before dismissing. Cancel falls
      // through to WinDefDlgProc, which ends the dialog with the button's id.
      if (s && SHORT1FROMMP(mp1) == DID_OK) {
        accept(dlg, s);
        return nullptr;
      }
      break;
    default:
      break;
  }
  return WinDefDlgProc(dlg, msg, mp1, mp2);
}

// The sample: the preview text in the chosen font and the caller's colours.
MRESULT sample_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg != WM_PAINT) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  ctl::Paint p(hwnd);
  const RECTL r = ctl::rect_of(hwnd);
  // The sample finds its state through its owner, the dialog; before initialise has run there is
  // none, and nothing is drawn.
  const FontState* s = state_of(ctl::owner_of(hwnd));
  if (!s) return nullptr;
  style::ring(p.hps, r, style::kShadow, style::kLight);
  const RECTL in = style::inset(r, 1);
  style::fill(p.hps, in, s->fd->clrBack);
  const FATTRS fa = attrs_of(s);
  constexpr LONG kLcid = 1;
  // If the font cannot be made, only the ring and background are painted.
  if (GpiCreateLogFont(p.hps, nullptr, kLcid, &fa) == GPI_ERROR || !GpiSetCharSet(p.hps, kLcid)) return nullptr;
  const std::string text = s->fd->pszPreview ? s->fd->pszPreview : s->faces[size_t(s->face)];
  GpiSetColor(p.hps, s->fd->clrFore);
  GpiSetTextAlignment(p.hps, TA_CENTER, TA_HALF);
  const POINTL centre{(in.xLeft + in.xRight) / 2, (in.yBottom + in.yTop) / 2};
  const RECTL clip{in.xLeft, in.yBottom, in.xRight - 1, in.yTop - 1};
  GpiCharStringPosAt(p.hps, &centre, &clip, CHS_CLIP, LONG(text.size()), text.c_str(), nullptr);
  // Selecting the default set again before deleting local id 1 frees the id, so the next paint can
  // create it anew.
  GpiSetCharSet(p.hps, LCID_DEFAULT);
  GpiDeleteSetId(p.hps, kLcid);
  return nullptr;
}

}  // namespace

void register_font_sample() {
  static std::once_flag once;
  // The class is registered once per process, however many times the dialog runs.
  std::call_once(once, [] { WinRegisterClass(0, kPreviewClass, sample_proc, 0, 0); });
}

}  // namespace tvx::win::dlg

using namespace tvx::win;

HWND WinFontDlg(HWND, HWND owner, FONTDLG* fd) {
  if (!fd) return NULLHANDLE;
  dlg::register_font_sample();
  dlg::FontState s;
  s.fd = fd;
  // Bitmap faces come first, and bitmap_faces records how many, so face indexes below it mean
  // bitmap sizes.
  for (const char* f : dlg::kBitmapFaces) s.faces.emplace_back(f);
  s.bitmap_faces = s.faces.size();
  if (!(fd->fl & FNTS_BITMAPONLY)) {
    for (std::string& f : dlg::scalable_families()) s.faces.push_back(std::move(f));
  }
  const ULONG list = WS_VISIBLE | WS_TABSTOP | WS_GROUP;
  const ULONG label = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER | DT_MNEMONIC;
  const DlgItem items[] = {
      {WC_STATIC, 0xFFFF, "~Name:", 6, 136, 100, 8, label},
      {WC_LISTBOX, dlg::kFaces, "", 6, 74, 112, 62, list},
      {WC_STATIC, 0xFFFF, "~Style:", 124, 136, 60, 8, label},
      {WC_LISTBOX, dlg::kStyles, "", 124, 74, 66, 62, list},
      {WC_STATIC, 0xFFFF, "Si~ze:", 196, 136, 50, 8, label},
      {WC_LISTBOX, dlg::kSizes, "", 196, 74, 58, 62, list},
      {WC_STATIC, dlg::kSampleGroup, "Sample", 6, 6, 184, 62, WS_VISIBLE | SS_GROUPBOX},
      {dlg::kPreviewClass, dlg::kSample, "", 12, 12, 172, 44, WS_VISIBLE},
      {WC_BUTTON, DID_OK, "~OK", 200, 28, 54, 14, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON | BS_DEFAULT},
      {WC_BUTTON, DID_CANCEL, "Cancel", 200, 8, 54, 14, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON},
  };
  const DlgTemplate t{0, fd->pszTitle ? fd->pszTitle : "Font", 0, 0, 260, 148, WS_VISIBLE,
                      FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER | FCF_CLOSEBUTTON, "8.Helv", items};
  // &s becomes WM_INITDLG's mp2; the state must outlive the modal run, and it does, since the
  // window is destroyed before this function returns.
  const HWND dlg = dlg::create_dialog(t, HWND_DESKTOP, owner, dlg::font_dialog_proc, NULLHANDLE, &s,
                                      (fd->fl & FNTS_CENTER) ? dlg::Placement::CentreOnOwner : dlg::Placement::CentreOnScreen);
  if (!dlg) return NULLHANDLE;
  fd->lReturn = LONG(WinProcessDlg(dlg));
  // Any result other than DID_OK is reported as DID_CANCEL.
  if (fd->lReturn != LONG(DID_OK)) fd->lReturn = DID_CANCEL;
  WinDestroyWindow(dlg);
  return dlg;
}
