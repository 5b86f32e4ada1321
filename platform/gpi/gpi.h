// The graphics interface: presentation spaces, colours, lines and boxes, bit-blits,
// memory device contexts, bitmaps from resources, logical fonts and text output.
// Coordinates are pixels, origin at the lower-left of the presentation space, y upwards.
// Implementation: platform/gpi/*.cpp over tvx::gpi::Surface (surface.h).
#pragma once

#include "platform/base/types.h"

// ---- Colours -------------------------------------------------------------------------
// Colour indexes. The sixteen named colours and the neutral and background colours.
constexpr LONG CLR_ERROR = -255;
constexpr LONG CLR_DEFAULT = -3;
constexpr LONG CLR_WHITE = -2;
constexpr LONG CLR_BLACK = -1;
constexpr LONG CLR_BACKGROUND = 0;
constexpr LONG CLR_BLUE = 1;
constexpr LONG CLR_RED = 2;
constexpr LONG CLR_PINK = 3;
constexpr LONG CLR_GREEN = 4;
constexpr LONG CLR_CYAN = 5;
constexpr LONG CLR_YELLOW = 6;
constexpr LONG CLR_NEUTRAL = 7;
constexpr LONG CLR_DARKGRAY = 8;
constexpr LONG CLR_DARKBLUE = 9;
constexpr LONG CLR_DARKRED = 10;
constexpr LONG CLR_DARKPINK = 11;
constexpr LONG CLR_DARKGREEN = 12;
constexpr LONG CLR_DARKCYAN = 13;
constexpr LONG CLR_BROWN = 14;
constexpr LONG CLR_PALEGRAY = 15;

// System colours: the look of dialogs and controls. Usable wherever a colour index is.
constexpr LONG SYSCLR_WINDOW = -100;
constexpr LONG SYSCLR_WINDOWTEXT = -101;
constexpr LONG SYSCLR_DIALOGBACKGROUND = -102;
constexpr LONG SYSCLR_BUTTONMIDDLE = -103;
constexpr LONG SYSCLR_BUTTONLIGHT = -104;
constexpr LONG SYSCLR_BUTTONDARK = -105;
constexpr LONG SYSCLR_MENU = -106;
constexpr LONG SYSCLR_MENUTEXT = -107;
constexpr LONG SYSCLR_HILITEBACKGROUND = -108;
constexpr LONG SYSCLR_HILITEFOREGROUND = -109;
constexpr LONG SYSCLR_ACTIVETITLE = -110;
constexpr LONG SYSCLR_ACTIVETITLETEXT = -111;
constexpr LONG SYSCLR_INACTIVETITLE = -112;
constexpr LONG SYSCLR_DISABLEDTEXT = -113;
constexpr LONG SYSCLR_WINDOWFRAME = -114;

// ---- Records ---------------------------------------------------------------------------
// Font attributes (56 bytes in the order of the configuration records that store them).
struct FATTRS {
  USHORT usRecordLength;
  USHORT fsSelection;
  LONG lMatch;
  CHAR szFacename[32];
  USHORT idRegistry;
  USHORT usCodePage;
  LONG lMaxBaselineExt;  // line height in pixels; 0 lets the system choose
  LONG lAveCharWidth;
  USHORT fsType;
  USHORT fsFontUse;
};
constexpr USHORT FATTR_SEL_ITALIC = 0x0001;
constexpr USHORT FATTR_SEL_UNDERSCORE = 0x0002;
constexpr USHORT FATTR_SEL_OUTLINE = 0x0008;
constexpr USHORT FATTR_SEL_STRIKEOUT = 0x0010;
constexpr USHORT FATTR_SEL_BOLD = 0x0020;
constexpr USHORT FATTR_FONTUSE_NOMIX = 0x0002;
constexpr USHORT FATTR_FONTUSE_OUTLINE = 0x0010;

struct FONTMETRICS {
  CHAR szFamilyname[32];
  CHAR szFacename[32];
  LONG lEmHeight;
  LONG lXHeight;
  LONG lMaxAscender;
  LONG lMaxDescender;
  LONG lInternalLeading;
  LONG lExternalLeading;
  LONG lAveCharWidth;
  LONG lMaxCharInc;
  LONG lMaxBaselineExt;
  USHORT fsType;
  USHORT fsDefn;
};
constexpr USHORT FM_DEFN_OUTLINE = 0x0001;

struct CHARBUNDLE {
  LONG lColor;
  LONG lBackColor;
  USHORT usMixMode;
  USHORT usBackMixMode;
  USHORT usTextAlign;  // horizontal | vertical alignment (TA_*)
};
constexpr ULONG PRIM_CHAR = 2;
constexpr ULONG CBB_COLOR = 0x0001;
constexpr ULONG CBB_BACK_COLOR = 0x0002;
constexpr ULONG CBB_MIX_MODE = 0x0004;
constexpr ULONG CBB_BACK_MIX_MODE = 0x0008;
constexpr ULONG CBB_TEXT_ALIGN = 0x0010;

// Bitmap description for GpiCreateBitmap; every bit count gives a 32-bit RGB bitmap.
struct BITMAPINFOHEADER2 {
  ULONG cbFix;
  ULONG cx;
  ULONG cy;
  USHORT cPlanes;
  USHORT cBitCount;
};

// ---- Constants -------------------------------------------------------------------------
constexpr LONG GPI_ERROR = 0;
constexpr LONG GPI_OK = 1;
constexpr LONG GPI_ALTERROR = -1;
constexpr LONG GPI_HITS = 2;

// Text alignment: one horizontal and one vertical value, combined with |.
constexpr USHORT TA_NORMAL_HORIZ = 0x0001;
constexpr USHORT TA_LEFT = 0x0002;
constexpr USHORT TA_CENTER = 0x0003;
constexpr USHORT TA_RIGHT = 0x0004;
constexpr USHORT TA_NORMAL_VERT = 0x0100;
constexpr USHORT TA_TOP = 0x0200;
constexpr USHORT TA_HALF = 0x0300;
constexpr USHORT TA_BASE = 0x0400;
constexpr USHORT TA_BOTTOM = 0x0500;

// Character string options.
constexpr ULONG CHS_OPAQUE = 0x0001;
constexpr ULONG CHS_VECTOR = 0x0002;
constexpr ULONG CHS_LEAVEPOS = 0x0008;
constexpr ULONG CHS_CLIP = 0x0010;

// Text box corners (GpiQueryTextBox).
constexpr LONG TXTBOX_TOPLEFT = 0;
constexpr LONG TXTBOX_BOTTOMLEFT = 1;
constexpr LONG TXTBOX_TOPRIGHT = 2;
constexpr LONG TXTBOX_BOTTOMRIGHT = 3;
constexpr LONG TXTBOX_CONCAT = 4;
constexpr LONG TXTBOX_COUNT = 5;

// Logical font results.
constexpr LONG FONT_DEFAULT = 1;
constexpr LONG FONT_MATCH = 2;
constexpr LONG LCID_DEFAULT = 0;

// Mix modes.
constexpr LONG FM_DEFAULT = 0;
constexpr LONG FM_OR = 1;
constexpr LONG FM_OVERPAINT = 2;
constexpr LONG FM_XOR = 4;
constexpr LONG FM_LEAVEALONE = 5;
constexpr LONG BM_DEFAULT = 0;
constexpr LONG BM_OVERPAINT = 2;
constexpr LONG BM_LEAVEALONE = 5;

// Box drawing.
constexpr LONG DRO_FILL = 1;
constexpr LONG DRO_OUTLINE = 2;
constexpr LONG DRO_OUTLINEFILL = 3;

// Raster operations and blit options.
constexpr LONG ROP_SRCCOPY = 0x00CC;
constexpr LONG ROP_SRCPAINT = 0x00EE;  // source OR target
constexpr LONG ROP_SRCAND = 0x0088;
constexpr LONG ROP_PATCOPY = 0x00F0;
constexpr ULONG BBO_OR = 0;
constexpr ULONG BBO_AND = 1;
constexpr ULONG BBO_IGNORE = 2;

// Presentation space and device context creation.
constexpr ULONG PU_PELS = 0x0008;
constexpr ULONG GPIF_DEFAULT = 0;
constexpr ULONG GPIF_LONG = 0x0100;
constexpr ULONG GPIT_MICRO = 0x1000;
constexpr ULONG GPIT_NORMAL = 0;
constexpr ULONG GPIA_ASSOC = 0x4000;
constexpr ULONG GPIA_NOASSOC = 0;
constexpr LONG OD_MEMORY = 8;
constexpr HDC DEV_ERROR = 0;
constexpr LHANDLE DEV_OK = 1;
constexpr HBITMAP HBM_ERROR = HBITMAP(-1);
constexpr ULONG CBM_INIT = 0x0004;  // GpiCreateBitmap with initial data: not supported
constexpr LONG CODEPAGE_UTF8 = 1208;

// ---- Presentation spaces and device contexts ---------------------------------------------
HDC DevOpenDC(HAB hab, LONG type, PCSZ token, LONG count, PVOID data, HDC compatible);
LHANDLE DevCloseDC(HDC hdc);  // DEV_OK or DEV_ERROR
HPS GpiCreatePS(HAB hab, HDC hdc, SIZEL* size, ULONG options);
BOOL GpiDestroyPS(HPS hps);
LONG GpiQueryCp(HPS hps);
BOOL GpiSetCp(HPS hps, ULONG codepage);

// ---- Attributes --------------------------------------------------------------------------
BOOL GpiSetColor(HPS hps, LONG color);
LONG GpiQueryColor(HPS hps);
BOOL GpiSetBackColor(HPS hps, LONG color);
LONG GpiQueryBackColor(HPS hps);
// The RGB value (0xRRGGBB) a colour index or system colour is drawn in; the space may be 0
// for the default colour table. GPI_ALTERROR for anything that is no colour.
LONG GpiQueryRGBColor(HPS hps, ULONG options, LONG color);
BOOL GpiSetMix(HPS hps, LONG mix);
BOOL GpiSetBackMix(HPS hps, LONG mix);
BOOL GpiSetAttrs(HPS hps, LONG primitive, ULONG mask, ULONG defaults, const void* bundle);
BOOL GpiSetTextAlignment(HPS hps, LONG horizontal, LONG vertical);

// ---- Lines, boxes, pixels ----------------------------------------------------------------
BOOL GpiMove(HPS hps, const POINTL* p);
BOOL GpiQueryCurrentPosition(HPS hps, POINTL* p);
LONG GpiLine(HPS hps, const POINTL* p);  // from the current position to p, both ends drawn
LONG GpiPolyLine(HPS hps, LONG count, const POINTL* points);
// Box from the current position to the corner, both corners inside (rounding ignored).
LONG GpiBox(HPS hps, LONG control, const POINTL* corner, LONG hround, LONG vround);
LONG GpiSetPel(HPS hps, const POINTL* p);
// The index of a named colour, else 0x01000000 | the RGB value; CLR_ERROR outside the clip.
LONG GpiQueryPel(HPS hps, const POINTL* p);
BOOL GpiErase(HPS hps);

// ---- Bitmaps -----------------------------------------------------------------------------
// Loads bitmap id of a module's resources (NULLHANDLE: the program's own); width and
// height 0 keep the resource's size, other values stretch it.
HBITMAP GpiLoadBitmap(HPS hps, HMODULE module, ULONG id, LONG width, LONG height);
HBITMAP GpiCreateBitmap(HPS hps, const BITMAPINFOHEADER2* header, ULONG options, const BYTE* init, const void* info);
BOOL GpiDeleteBitmap(HBITMAP hbm);
// Selects a bitmap (0: none) into a memory presentation space; returns the previous one,
// or HBM_ERROR. A bitmap is selected into one space at a time.
HBITMAP GpiSetBitmap(HPS hps, HBITMAP hbm);
BOOL GpiQueryBitmapSize(HBITMAP hbm, SIZEL* size);  // our helper: the bitmap's size in pixels

// aptl: target lower-left, target upper-right (both inside), source lower-left, and
// optionally source upper-right (outside); different sizes stretch.
LONG GpiWCBitBlt(HPS target, HBITMAP source, LONG count, const POINTL* aptl, LONG rop, ULONG options);
// aptl: target lower-left, target upper-right (outside), source lower-left, and optionally
// source upper-right (outside) for stretching.
LONG GpiBitBlt(HPS target, HPS source, LONG count, const POINTL* aptl, LONG rop, ULONG options);

// ---- Fonts and text -----------------------------------------------------------------------
// Logical font lcid (1..254) from the attributes: the face by name, lMaxBaselineExt as the
// line height in pixels (ascender + descender; 0 or less gives 13, at most 256), bold,
// italic, underscore and strikeout from fsSelection. FONT_MATCH when the face (or its
// usual stand-in) was found, FONT_DEFAULT when another face took its place, else GPI_ERROR.
LONG GpiCreateLogFont(HPS hps, const char* name, LONG lcid, const FATTRS* attrs);
BOOL GpiSetCharSet(HPS hps, LONG lcid);
LONG GpiQueryCharSet(HPS hps);
BOOL GpiDeleteSetId(HPS hps, LONG lcid);
BOOL GpiQueryFontMetrics(HPS hps, LONG length, FONTMETRICS* metrics);
// Draws count bytes of text (UTF-8; a stray byte is a Latin-1 character) starting at start
// (alignment applies); rect, when CHS_CLIP or CHS_OPAQUE is given, is the clip / background
// rectangle (inclusive corners). The current position moves to the end unless CHS_LEAVEPOS.
LONG GpiCharStringPosAt(HPS hps, const POINTL* start, const RECTL* rect, ULONG options, LONG count, PCSZ text, const LONG* increments);
LONG GpiCharStringAt(HPS hps, const POINTL* start, LONG count, PCSZ text);
// Corners of the text's box relative to its start point, for the current alignment. Boxes
// lie on pixel edges: with TA_LEFT | TA_BASE the first column of the text is the start x,
// its lowest ascender row the start y, TOPRIGHT is (advance width, ascender) and
// BOTTOMLEFT (0, -descender); TXTBOX_CONCAT is where the next string would start.
BOOL GpiQueryTextBox(HPS hps, LONG count, PCSZ text, LONG npoints, POINTL* points);
