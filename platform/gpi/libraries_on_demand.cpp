// FreeType, fontconfig and libpng are loaded when the graphics layer first calls them, not
// when a program starts: a program that draws no text and writes no picture (the clock's
// face) never maps them, which keeps about 0.6 MiB out of its resident memory. Every entry
// point the layer uses is defined here under its own name and calls the library's own,
// looked up once (FreeType's at each load: the font cache lets it go again once its fonts
// hold what the program shows, about 1 MiB with the libraries it brings). Without the
// library the call fails as the library itself fails when it has nothing to give (an
// error code, a null pointer or false), so no text is drawn.
#include <dlfcn.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>
#include <png.h>

#include <cstdarg>

#include "platform/base/library_entry.h"
#include "platform/gpi/fontcache.h"

namespace {

// Opened on first call through a function-local static, so the dlopen runs once even with several
// threads, and a failed open leaves the handle null for the rest of the process with no retry.
// RTLD_NOW resolves all of the library's own symbols at open, so a broken install fails here
// instead of on a later call. RTLD_LOCAL keeps its symbols out of the global scope used for
// libraries loaded afterwards. The handle is never closed.
void* fontconfig() {
  static void* const handle = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
  return handle;
}
// Same one-time open as fontconfig(); each libpng wrapper below passes this handle to
// library_entry, and it is never closed.
void* libpng() {
  static void* const handle = dlopen("libpng16.so.16", RTLD_NOW | RTLD_LOCAL);
  return handle;
}

using tvx::library_entry;

// Returned by every FreeType wrapper that yields an FT_Error when the entry point is absent. It is
// nonzero, so callers take it as failure, the same way they take a face file that cannot be
// opened.
constexpr FT_Error kNoFreeType = FT_Err_Cannot_Open_Resource;

// FreeType's entry points while it is loaded. The font cache lets the library go again
// once its fonts hold every glyph the program shows (tvx::gpi::unload_freetype), so they
// are looked up at each load. Only the font cache calls FreeType, always under its lock,
// which guards this table too.
struct FreeType {
  // Non-null only while FreeType is mapped; unload_freetype closes it and sets it back to null.
  void* handle = nullptr;
  // unload_freetype resets this flag too, so after an unload a library that failed to open gets
  // one more dlopen on the next call.
  bool missing = false;  // dlopen failed once: not tried again
  // Pointers to the library's functions, typed from FreeType's own declarations; null while
  // unloaded, or when the library or that symbol is absent.
  decltype(FT_Init_FreeType)* init = nullptr;
  decltype(FT_Done_FreeType)* done = nullptr;
  decltype(FT_New_Face)* new_face = nullptr;
  decltype(FT_Done_Face)* done_face = nullptr;
  decltype(FT_Set_Pixel_Sizes)* set_pixel_sizes = nullptr;
  decltype(FT_Get_Char_Index)* get_char_index = nullptr;
  decltype(FT_Load_Glyph)* load_glyph = nullptr;
  decltype(FT_Render_Glyph)* render_glyph = nullptr;
  decltype(FT_Property_Set)* property_set = nullptr;
  decltype(FT_Outline_Transform)* outline_transform = nullptr;
  decltype(FT_Outline_EmboldenXY)* outline_embolden = nullptr;
  decltype(FT_Get_Sfnt_Table)* get_sfnt_table = nullptr;
};

// The one mutable table, shared by freetype(), which fills it, and unload_freetype(), which
// empties it; the font cache's lock guards both.
FreeType& freetype_table() {
  static FreeType table;
  return table;
}

// Loads lazily. Handle null and missing false (first use, or first use after an unload): dlopen,
// then look up every entry again, because a reloaded library may sit at other addresses and old
// pointers would point into unmapped code. Handle set: the table is returned as is. Missing:
// returned without any further attempt.
const FreeType& freetype() {
  FreeType& f = freetype_table();
  if (f.handle != nullptr || f.missing) return f;
  f.handle = dlopen("libfreetype.so.6", RTLD_NOW | RTLD_LOCAL);
  f.missing = f.handle == nullptr;
  f.init = library_entry<decltype(FT_Init_FreeType)>(f.handle, "FT_Init_FreeType");
  f.done = library_entry<decltype(FT_Done_FreeType)>(f.handle, "FT_Done_FreeType");
  f.new_face = library_entry<decltype(FT_New_Face)>(f.handle, "FT_New_Face");
  f.done_face = library_entry<decltype(FT_Done_Face)>(f.handle, "FT_Done_Face");
  f.set_pixel_sizes = library_entry<decltype(FT_Set_Pixel_Sizes)>(f.handle, "FT_Set_Pixel_Sizes");
  f.get_char_index = library_entry<decltype(FT_Get_Char_Index)>(f.handle, "FT_Get_Char_Index");
  f.load_glyph = library_entry<decltype(FT_Load_Glyph)>(f.handle, "FT_Load_Glyph");
  f.render_glyph = library_entry<decltype(FT_Render_Glyph)>(f.handle, "FT_Render_Glyph");
  f.property_set = library_entry<decltype(FT_Property_Set)>(f.handle, "FT_Property_Set");
  f.outline_transform = library_entry<decltype(FT_Outline_Transform)>(f.handle, "FT_Outline_Transform");
  f.outline_embolden = library_entry<decltype(FT_Outline_EmboldenXY)>(f.handle, "FT_Outline_EmboldenXY");
  f.get_sfnt_table = library_entry<decltype(FT_Get_Sfnt_Table)>(f.handle, "FT_Get_Sfnt_Table");
  return f;
}

}  // namespace

namespace tvx::gpi {

// The FreeType library objects and faces must be done before this call, since their code goes away
// with dlclose. Assigning a fresh FreeType clears every pointer, so no wrapper can call into the
// closed library; the next wrapper call goes through freetype() and loads it again.
void unload_freetype() {
  FreeType& f = freetype_table();
  if (f.handle != nullptr) dlclose(f.handle);
  f = FreeType{};
}

}  // namespace tvx::gpi

// ---- FreeType -------------------------------------------------------------------------------

FT_Error FT_Init_FreeType(FT_Library* library) {
  // Every FreeType wrapper goes through freetype(), so any call after unload_freetype maps the
  // library again. Without it, *library is left unwritten and kNoFreeType is returned.
  const auto real = freetype().init;
  return real ? real(library) : kNoFreeType;
}

FT_Error FT_Done_FreeType(FT_Library library) {
  const auto real = freetype().done;
  return real ? real(library) : kNoFreeType;
}

FT_Error FT_New_Face(FT_Library library, const char* path, FT_Long index, FT_Face* face) {
  const auto real = freetype().new_face;
  return real ? real(library, path, index, face) : kNoFreeType;
}

FT_Error FT_Done_Face(FT_Face face) {
  const auto real = freetype().done_face;
  return real ? real(face) : kNoFreeType;
}

FT_Error FT_Set_Pixel_Sizes(FT_Face face, FT_UInt width, FT_UInt height) {
  const auto real = freetype().set_pixel_sizes;
  return real ? real(face, width, height) : kNoFreeType;
}

// Without the library, 0 comes back; glyph index 0 is FreeType's missing glyph, so every character
// then looks absent from the face.
FT_UInt FT_Get_Char_Index(FT_Face face, FT_ULong code) {
  const auto real = freetype().get_char_index;
  return real ? real(face, code) : 0;
}

FT_Error FT_Load_Glyph(FT_Face face, FT_UInt glyph, FT_Int32 flags) {
  const auto real = freetype().load_glyph;
  return real ? real(face, glyph, flags) : kNoFreeType;
}

FT_Error FT_Render_Glyph(FT_GlyphSlot slot, FT_Render_Mode mode) {
  const auto real = freetype().render_glyph;
  return real ? real(slot, mode) : kNoFreeType;
}

FT_Error FT_Property_Set(FT_Library library, const FT_String* module, const FT_String* name, const void* value) {
  const auto real = freetype().property_set;
  return real ? real(library, module, name, value) : kNoFreeType;
}

// No error code to return: without the library the outline is left untransformed.
void FT_Outline_Transform(const FT_Outline* outline, const FT_Matrix* matrix) {
  const auto real = freetype().outline_transform;
  if (real) real(outline, matrix);
}

FT_Error FT_Outline_EmboldenXY(FT_Outline* outline, FT_Pos x, FT_Pos y) {
  const auto real = freetype().outline_embolden;
  return real ? real(outline, x, y) : kNoFreeType;
}

// Null, as FreeType itself answers for a table the face lacks.
void* FT_Get_Sfnt_Table(FT_Face face, FT_Sfnt_Tag tag) {
  const auto real = freetype().get_sfnt_table;
  return real ? real(face, tag) : nullptr;
}

// ---- fontconfig -----------------------------------------------------------------------------

FcBool FcInit() {
  // Unlike FreeType's, each fontconfig entry is looked up once and kept in a function-local static
  // for the life of the process, since fontconfig is never unloaded. A failed lookup stays null
  // and the wrapper keeps returning FcFalse.
  static const auto real = library_entry<decltype(FcInit)>(fontconfig(), "FcInit");
  return real ? real() : FcFalse;
}

// Without the library there is nothing to finish, so this does nothing.
void FcFini() {
  static const auto real = library_entry<decltype(FcFini)>(fontconfig(), "FcFini");
  if (real) real();
}

FcPattern* FcPatternCreate() {
  static const auto real = library_entry<decltype(FcPatternCreate)>(fontconfig(), "FcPatternCreate");
  return real ? real() : nullptr;
}

void FcPatternDestroy(FcPattern* p) {
  static const auto real = library_entry<decltype(FcPatternDestroy)>(fontconfig(), "FcPatternDestroy");
  if (real) real(p);
}

FcBool FcPatternAddString(FcPattern* p, const char* object, const FcChar8* s) {
  static const auto real = library_entry<decltype(FcPatternAddString)>(fontconfig(), "FcPatternAddString");
  return real ? real(p, object, s) : FcFalse;
}

FcBool FcPatternAddInteger(FcPattern* p, const char* object, int i) {
  static const auto real = library_entry<decltype(FcPatternAddInteger)>(fontconfig(), "FcPatternAddInteger");
  return real ? real(p, object, i) : FcFalse;
}

FcBool FcPatternAddBool(FcPattern* p, const char* object, FcBool b) {
  static const auto real = library_entry<decltype(FcPatternAddBool)>(fontconfig(), "FcPatternAddBool");
  return real ? real(p, object, b) : FcFalse;
}

// FcResultNoMatch without the library, so a caller checking for FcResultMatch leaves its output
// unread; *s is not written.
FcResult FcPatternGetString(const FcPattern* p, const char* object, int n, FcChar8** s) {
  static const auto real = library_entry<decltype(FcPatternGetString)>(fontconfig(), "FcPatternGetString");
  return real ? real(p, object, n, s) : FcResultNoMatch;
}

FcResult FcPatternGetInteger(const FcPattern* p, const char* object, int n, int* i) {
  static const auto real = library_entry<decltype(FcPatternGetInteger)>(fontconfig(), "FcPatternGetInteger");
  return real ? real(p, object, n, i) : FcResultNoMatch;
}

FcResult FcPatternGetBool(const FcPattern* p, const char* object, int n, FcBool* b) {
  static const auto real = library_entry<decltype(FcPatternGetBool)>(fontconfig(), "FcPatternGetBool");
  return real ? real(p, object, n, b) : FcResultNoMatch;
}

FcResult FcPatternGetCharSet(const FcPattern* p, const char* object, int n, FcCharSet** c) {
  static const auto real = library_entry<decltype(FcPatternGetCharSet)>(fontconfig(), "FcPatternGetCharSet");
  return real ? real(p, object, n, c) : FcResultNoMatch;
}

FcBool FcCharSetHasChar(const FcCharSet* c, FcChar32 ucs4) {
  static const auto real = library_entry<decltype(FcCharSetHasChar)>(fontconfig(), "FcCharSetHasChar");
  return real ? real(c, ucs4) : FcFalse;
}

FcBool FcConfigSubstitute(FcConfig* config, FcPattern* p, FcMatchKind kind) {
  static const auto real = library_entry<decltype(FcConfigSubstitute)>(fontconfig(), "FcConfigSubstitute");
  return real ? real(config, p, kind) : FcFalse;
}

void FcDefaultSubstitute(FcPattern* pattern) {
  static const auto real = library_entry<decltype(FcDefaultSubstitute)>(fontconfig(), "FcDefaultSubstitute");
  if (real) real(pattern);
}

// Besides returning null, *result is set when the caller passes it, so code that checks either the
// result or the pointer sees a failed match.
FcPattern* FcFontMatch(FcConfig* config, FcPattern* p, FcResult* result) {
  static const auto real = library_entry<decltype(FcFontMatch)>(fontconfig(), "FcFontMatch");
  if (real) return real(config, p, result);
  if (result) *result = FcResultNoMatch;
  return nullptr;
}

// Same failure report as FcFontMatch: null set and FcResultNoMatch in *result; csp is left
// untouched.
FcFontSet* FcFontSort(FcConfig* config, FcPattern* p, FcBool trim, FcCharSet** csp, FcResult* result) {
  static const auto real = library_entry<decltype(FcFontSort)>(fontconfig(), "FcFontSort");
  if (real) return real(config, p, trim, csp, result);
  if (result) *result = FcResultNoMatch;
  return nullptr;
}

FcFontSet* FcFontList(FcConfig* config, FcPattern* p, FcObjectSet* os) {
  static const auto real = library_entry<decltype(FcFontList)>(fontconfig(), "FcFontList");
  return real ? real(config, p, os) : nullptr;
}

void FcFontSetDestroy(FcFontSet* s) {
  static const auto real = library_entry<decltype(FcFontSetDestroy)>(fontconfig(), "FcFontSetDestroy");
  if (real) real(s);
}

// A variadic function cannot hand its own arguments on, so this looks up FcObjectSetVaBuild and
// passes it the va_list; as with fontconfig's FcObjectSetBuild, the caller ends the name list with
// a null pointer. va_start comes after the missing-library return, so every va_start here is
// paired with va_end.
FcObjectSet* FcObjectSetBuild(const char* first, ...) {
  static const auto real = library_entry<decltype(FcObjectSetVaBuild)>(fontconfig(), "FcObjectSetVaBuild");
  if (!real) return nullptr;
  va_list rest;
  va_start(rest, first);
  FcObjectSet* set = real(first, rest);
  va_end(rest);
  return set;
}

void FcObjectSetDestroy(FcObjectSet* os) {
  static const auto real = library_entry<decltype(FcObjectSetDestroy)>(fontconfig(), "FcObjectSetDestroy");
  if (real) real(os);
}

// ---- libpng ---------------------------------------------------------------------------------

int png_image_begin_read_from_file(png_imagep image, const char* file_name) {
  // The simplified libpng API returns nonzero on success and 0 on failure, so 0 reads as a failed
  // read; image is not touched, including its message field.
  static const auto real = library_entry<decltype(png_image_begin_read_from_file)>(libpng(), "png_image_begin_read_from_file");
  return real ? real(image, file_name) : 0;
}

int png_image_finish_read(png_imagep image, png_const_colorp background, void* buffer, png_int_32 row_stride,
                          void* colormap) {
  static const auto real = library_entry<decltype(png_image_finish_read)>(libpng(), "png_image_finish_read");
  return real ? real(image, background, buffer, row_stride, colormap) : 0;
}

// 0 here makes the caller treat the picture as not written; no file is created.
int png_image_write_to_file(png_imagep image, const char* file, int convert_to_8bit, const void* buffer,
                            png_int_32 row_stride, const void* colormap) {
  static const auto real = library_entry<decltype(png_image_write_to_file)>(libpng(), "png_image_write_to_file");
  return real ? real(image, file, convert_to_8bit, buffer, row_stride, colormap) : 0;
}

// Without the library there is nothing the image can hold, so this does nothing.
void png_image_free(png_imagep image) {
  static const auto real = library_entry<decltype(png_image_free)>(libpng(), "png_image_free");
  if (real) real(image);
}
