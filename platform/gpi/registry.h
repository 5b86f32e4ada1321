// The graphics layer's records: presentation spaces, memory device contexts and bitmaps,
// each in a handle table, all guarded by one lock. Every Gpi* call holds it while it uses
// them (drawing included), so threads are serialised and never see half an object.
#pragma once

#include <map>
#include <mutex>

#include "platform/gpi/handles.h"
#include "platform/gpi/internal.h"

namespace tvx::gpi {

class Font;

struct LogicalFont {
  Font* font = nullptr;  // owned by the font cache for the life of the process
  bool underscore = false;
  bool strikeout = false;
};

// Attributes of character strings (the character bundle).
struct CharAttrs {
  LONG color = CLR_NEUTRAL;
  LONG back_color = CLR_BACKGROUND;
  LONG mix = FM_OVERPAINT;
  LONG back_mix = BM_LEAVEALONE;
  USHORT h_align = TA_LEFT;
  USHORT v_align = TA_BASE;
};

struct PresentationSpace {
  enum class Kind {
    Window,    // bound to a place on a window surface (open_surface_ps)
    Memory,    // on a memory device context: draws into the selected bitmap
    Detached,  // no device: measures text, draws nothing
  };
  Kind kind = Kind::Detached;

  Surface* surface = nullptr;  // Window: the surface, the origin on it and the clip
  int origin_x = 0, origin_y = 0;
  PixelRect clip;

  HDC dc = 0;          // Memory: the device context and the selected bitmap
  HBITMAP bitmap = 0;

  // Line, area and pel attributes; GpiSetColor also sets the character colour.
  LONG color = CLR_NEUTRAL;
  LONG back_color = CLR_BACKGROUND;
  LONG mix = FM_OVERPAINT;
  LONG back_mix = BM_LEAVEALONE;
  CharAttrs chars;
  POINTL position{0, 0};
  LONG codepage = CODEPAGE_UTF8;

  std::map<LONG, LogicalFont> fonts;  // by local id
  LONG charset = LCID_DEFAULT;
};

struct DeviceContext {
  HPS space = 0;  // the presentation space associated with it
};

struct Bitmap {
  Surface pixels;
  HPS selected_in = 0;  // the memory space it is selected into, if any
};

struct Registry {
  std::mutex lock;
  HandleTable<PresentationSpace> spaces{HandleKind::Space};
  HandleTable<DeviceContext> contexts{HandleKind::Context};
  HandleTable<Bitmap> bitmaps{HandleKind::Bitmap};
};
Registry& registry();

// A presentation space looked up with the registry lock held for the life of the object.
class LockedSpace {
 public:
  explicit LockedSpace(HPS hps);
  explicit operator bool() const { return ps_ != nullptr; }
  PresentationSpace* operator->() const { return ps_; }
  PresentationSpace& operator*() const { return *ps_; }
  Registry& registry() const { return reg_; }

 private:
  Registry& reg_;
  std::unique_lock<std::mutex> guard_;
  PresentationSpace* ps_;
};

// Where a space draws: the surface, the space's origin on it and the clip (surface pixels,
// already inside the surface). surface is null when the space has nothing to draw on.
struct DrawTarget {
  Surface* surface = nullptr;
  int origin_x = 0, origin_y = 0;
  PixelRect clip;
};
DrawTarget target_of(const Registry& reg, const PresentationSpace& ps);  // lock held

// The font text is drawn in: the selected logical font, else the default one (whose font
// may be null when no font file can be found at all).
LogicalFont current_font(const PresentationSpace& ps);

// Bitmap selection, with the lock held: breaks the link of a bitmap to its space.
void deselect_bitmap(Registry& reg, PresentationSpace& ps);

}  // namespace tvx::gpi
