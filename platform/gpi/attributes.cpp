// Attributes of a presentation space: colours, mixes, the character bundle, text
// alignment and the current position. Values are checked before anything changes, and
// the "default" values are resolved here so drawing code sees only concrete ones.
#include <optional>

#include "platform/gpi/registry.h"

using namespace tvx::gpi;

namespace {

// Resolves CLR_DEFAULT to CLR_NEUTRAL so the space never stores the default marker; any value
// is_color rejects gives no value, and callers then change nothing.
std::optional<LONG> foreground(LONG color) {
  if (!is_color(color)) return std::nullopt;
  return color == CLR_DEFAULT ? CLR_NEUTRAL : color;
}

// As foreground, but the default becomes CLR_BACKGROUND.
std::optional<LONG> background(LONG color) {
  if (!is_color(color)) return std::nullopt;
  return color == CLR_DEFAULT ? CLR_BACKGROUND : color;
}

// Only FM_DEFAULT, resolved to FM_OVERPAINT, and four concrete mixes are accepted; any other mix
// is rejected.
std::optional<LONG> mix_mode(LONG mix) {
  switch (mix) {
    case FM_DEFAULT: return FM_OVERPAINT;
    case FM_OR: case FM_OVERPAINT: case FM_XOR: case FM_LEAVEALONE: return mix;
    default: return std::nullopt;
  }
}

// BM_DEFAULT resolves to BM_LEAVEALONE, so by default the back of characters is not painted.
std::optional<LONG> back_mix_mode(LONG mix) {
  switch (mix) {
    case BM_DEFAULT: return BM_LEAVEALONE;
    case BM_OVERPAINT: case BM_LEAVEALONE: return mix;
    default: return std::nullopt;
  }
}

// The normal horizontal value resolves to TA_LEFT; the result is narrowed to USHORT to fit the
// bundle's alignment fields.
std::optional<USHORT> horizontal(LONG a) {
  switch (a) {
    case TA_NORMAL_HORIZ: return TA_LEFT;
    case TA_LEFT: case TA_CENTER: case TA_RIGHT: return USHORT(a);
    default: return std::nullopt;
  }
}

// The normal vertical value resolves to TA_BASE.
std::optional<USHORT> vertical(LONG a) {
  switch (a) {
    case TA_NORMAL_VERT: return TA_BASE;
    case TA_TOP: case TA_HALF: case TA_BASE: case TA_BOTTOM: return USHORT(a);
    default: return std::nullopt;
  }
}

}  // namespace

BOOL GpiSetColor(HPS hps, LONG color) {
  LockedSpace ps(hps);
  const auto c = foreground(color);
  // Both the handle and the value are checked before anything is written, so a bad colour leaves
  // the space unchanged.
  if (!ps || !c) return FALSE;
  ps->color = *c;
  // The character bundle gets the colour too, so text drawn afterwards uses it.
  ps->chars.color = *c;
  return TRUE;
}

LONG GpiQueryColor(HPS hps) {
  LockedSpace ps(hps);
  // An unknown handle gives CLR_ERROR rather than a colour.
  return ps ? ps->color : CLR_ERROR;
}

BOOL GpiSetBackColor(HPS hps, LONG color) {
  LockedSpace ps(hps);
  const auto c = background(color);
  if (!ps || !c) return FALSE;
  ps->back_color = *c;
  ps->chars.back_color = *c;
  return TRUE;
}

LONG GpiQueryBackColor(HPS hps) {
  LockedSpace ps(hps);
  return ps ? ps->back_color : CLR_ERROR;
}

BOOL GpiSetMix(HPS hps, LONG mix) {
  LockedSpace ps(hps);
  const auto m = mix_mode(mix);
  if (!ps || !m) return FALSE;
  ps->mix = *m;
  // As with colours, the character bundle's mix follows the space's mix.
  ps->chars.mix = *m;
  return TRUE;
}

BOOL GpiSetBackMix(HPS hps, LONG mix) {
  LockedSpace ps(hps);
  const auto m = back_mix_mode(mix);
  if (!ps || !m) return FALSE;
  ps->back_mix = *m;
  ps->chars.back_mix = *m;
  return TRUE;
}

BOOL GpiSetAttrs(HPS hps, LONG primitive, ULONG mask, ULONG defaults, const void* bundle) {
  constexpr ULONG kKnown = CBB_COLOR | CBB_BACK_COLOR | CBB_MIX_MODE | CBB_BACK_MIX_MODE | CBB_TEXT_ALIGN;
  LockedSpace ps(hps);
  // Only character attributes are supported; a bit outside kKnown in either mask or defaults
  // rejects the whole call.
  if (!ps || primitive != LONG(PRIM_CHAR) || ((mask | defaults) & ~kKnown) != 0) return FALSE;
  // The bundle is read only for bits in mask, so a null bundle is accepted when only defaults are
  // asked for.
  if (mask != 0 && bundle == nullptr) return FALSE;
  const CHARBUNDLE* b = static_cast<const CHARBUNDLE*>(bundle);
  // Work on a copy so that one bad value leaves every attribute as it was.
  CharAttrs next = ps->chars;
  // A default-constructed CharAttrs supplies the values for the bits named in defaults.
  const CharAttrs standard;
  // A bit in mask wins over the same bit in defaults: its value is taken from the bundle and
  // defaults is not consulted for it.
  if (mask & CBB_COLOR) {
    const auto c = foreground(b->lColor);
    if (!c) return FALSE;
    next.color = *c;
  } else if (defaults & CBB_COLOR) {
    next.color = standard.color;
  }
  if (mask & CBB_BACK_COLOR) {
    const auto c = background(b->lBackColor);
    if (!c) return FALSE;
    next.back_color = *c;
  } else if (defaults & CBB_BACK_COLOR) {
    next.back_color = standard.back_color;
  }
  if (mask & CBB_MIX_MODE) {
    const auto m = mix_mode(b->usMixMode);
    if (!m) return FALSE;
    next.mix = *m;
  } else if (defaults & CBB_MIX_MODE) {
    next.mix = standard.mix;
  }
  if (mask & CBB_BACK_MIX_MODE) {
    const auto m = back_mix_mode(b->usBackMixMode);
    if (!m) return FALSE;
    next.back_mix = *m;
  } else if (defaults & CBB_BACK_MIX_MODE) {
    next.back_mix = standard.back_mix;
  }
  if (mask & CBB_TEXT_ALIGN) {
    // The low byte of usTextAlign carries the horizontal alignment and the high byte the vertical
    // one; both must be valid or the call fails.
    const auto h = horizontal(b->usTextAlign & 0x00FF);
    const auto v = vertical(b->usTextAlign & 0xFF00);
    if (!h || !v) return FALSE;
    next.h_align = *h;
    next.v_align = *v;
  } else if (defaults & CBB_TEXT_ALIGN) {
    next.h_align = standard.h_align;
    next.v_align = standard.v_align;
  }
  // Only the character bundle is replaced; the space's own color, back_color, mix and back_mix are
  // left as they were.
  ps->chars = next;
  return TRUE;
}

BOOL GpiSetTextAlignment(HPS hps, LONG h, LONG v) {
  LockedSpace ps(hps);
  const auto ha = horizontal(h);
  const auto va = vertical(v);
  // Both values are checked before either is written.
  if (!ps || !ha || !va) return FALSE;
  ps->chars.h_align = *ha;
  ps->chars.v_align = *va;
  return TRUE;
}

BOOL GpiMove(HPS hps, const POINTL* p) {
  LockedSpace ps(hps);
  if (!ps || p == nullptr) return FALSE;
  // The point is stored as given, with no transform.
  ps->position = *p;
  return TRUE;
}

BOOL GpiQueryCurrentPosition(HPS hps, POINTL* p) {
  LockedSpace ps(hps);
  // A null output pointer fails the query instead of being skipped.
  if (!ps || p == nullptr) return FALSE;
  *p = ps->position;
  return TRUE;
}

LONG GpiQueryRGBColor(HPS, ULONG, LONG color) {
  if (!is_color(color)) return GPI_ALTERROR;
  // The space and the option argument are ignored; only the low 24 bits of the colour's value are
  // returned.
  return LONG(color_value(color) & 0x00FFFFFFu);
}
