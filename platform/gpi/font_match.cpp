// Face names to font files. The names programs store ("Helv", "Courier", "Tms Rmn")
// map to the metric-compatible Liberation faces first, then to fontconfig's generic
// families; other names are looked up as they are, falling back to sans. The Liberation
// faces are taken straight from their package's folder when it is there: loading
// fontconfig's configuration and caches costs a small program most of a megabyte; it is
// loaded only when a name needs it or a text has characters those faces lack.
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <strings.h>
#include <tuple>
#include <vector>

#include "platform/gpi/fontcache.h"

namespace tvx::gpi {

namespace {

struct Candidates {
  std::vector<std::string> families;
  size_t matching = 0;  // how many of the first families count as the asked face
};

std::string folded(const std::string& name) {
  std::string out;
  for (char c : name) out += char(std::tolower(static_cast<unsigned char>(c)));
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

Candidates candidates(const std::string& name) {
  const std::string key = folded(name);
  if (key.empty() || key == "helv" || key == "helvetica" || key == "system proportional")
    return {{"Liberation Sans", "sans-serif"}, 2};
  if (key == "courier" || key == "courier new" || key == "system monospaced")
    return {{"Liberation Mono", "monospace"}, 2};
  if (key == "tms rmn" || key == "times" || key == "times roman" || key == "times new roman")
    return {{"Liberation Serif", "serif"}, 2};
  return {{name, "sans-serif"}, 1};
}

// Where the Liberation packages put their files (fonts-liberation, fonts-liberation2).
constexpr const char* kPackageFolders[] = {"/usr/share/fonts/truetype/liberation/",
                                           "/usr/share/fonts/truetype/liberation2/"};

bool is_generic(const std::string& family) {
  return family == "sans-serif" || family == "serif" || family == "monospace";
}

// A pattern asking for a family in a style, with fontconfig's substitutions applied;
// null when fontconfig has no memory for it.
FcPattern* styled_pattern(const std::string& family, bool bold, bool italic) {
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return nullptr;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  return pattern;
}

// The file and face of a font fontconfig found, with what the style asked for and the
// face lacks left to be made by thickening or shearing.
std::optional<FaceChoice> choice_of(FcPattern* font, bool bold, bool italic) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
  int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
  FcPatternGetInteger(font, FC_INDEX, 0, &index);
  FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
  FcPatternGetInteger(font, FC_SLANT, 0, &slant);
  return FaceChoice{reinterpret_cast<const char*>(file), index, bold && weight < FC_WEIGHT_DEMIBOLD,
                    italic && slant == FC_SLANT_ROMAN, false};
}

// fontconfig's best file for a family; a named family must really be present (fontconfig
// would otherwise answer with its default face).
std::optional<FaceChoice> query(const std::string& family, bool bold, bool italic) {
  FcPattern* pattern = styled_pattern(family, bold, italic);
  if (pattern == nullptr) return std::nullopt;
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return std::nullopt;

  bool present = is_generic(family);
  FcChar8* found = nullptr;
  for (int i = 0; !present && FcPatternGetString(match, FC_FAMILY, i, &found) == FcResultMatch; ++i)
    present = strcasecmp(reinterpret_cast<const char*>(found), family.c_str()) == 0;
  std::optional<FaceChoice> choice = present ? choice_of(match, bold, italic) : std::nullopt;
  FcPatternDestroy(match);
  return choice;
}

// Every installed face in fontconfig's order of preference for a family and style, the
// order in which they stand in for its missing characters. Faces that can be drawn
// (outlines without colour) come first; the rest are skipped when looking.
FcFontSet* sorted_faces(const std::string& family, bool bold, bool italic) {
  FcPattern* pattern = styled_pattern(family, bold, italic);
  if (pattern == nullptr) return nullptr;
  FcPatternAddBool(pattern, FC_COLOR, FcFalse);
  FcResult result;
  // Untrimmed: a face whose characters all come earlier may still be the first drawable one.
  FcFontSet* set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
  FcPatternDestroy(pattern);
  return set;
}

bool drawable_with(FcPattern* font, char32_t c) {
  FcCharSet* chars = nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch || !FcCharSetHasChar(chars, FcChar32(c)))
    return false;
  FcBool scalable = FcTrue, color = FcFalse;
  FcPatternGetBool(font, FC_SCALABLE, 0, &scalable);
  FcPatternGetBool(font, FC_COLOR, 0, &color);
  return scalable && !color;
}

}  // namespace

std::optional<FaceChoice> packaged_face(const std::string& family, bool bold, bool italic) {
  const char* stem = nullptr;
  if (strcasecmp(family.c_str(), "Liberation Sans") == 0) stem = "LiberationSans-";
  if (strcasecmp(family.c_str(), "Liberation Mono") == 0) stem = "LiberationMono-";
  if (strcasecmp(family.c_str(), "Liberation Serif") == 0) stem = "LiberationSerif-";
  if (stem == nullptr) return std::nullopt;
  const char* style = bold ? (italic ? "BoldItalic" : "Bold") : (italic ? "Italic" : "Regular");
  for (const char* folder : kPackageFolders) {
    std::string file = std::string(folder) + stem + style + ".ttf";
    if (access(file.c_str(), R_OK) == 0) return FaceChoice{std::move(file), 0, false, false, false};
  }
  return std::nullopt;
}

namespace {

struct FaceTable {
  std::mutex lock;
  std::string forced_file;
  std::map<std::tuple<std::string, bool, bool>, FaceChoice> faces;
  FaceTable() {
    if (const char* file = std::getenv("TVX_FONT_FILE")) forced_file = file;
  }
};

FaceTable& face_table() {
  static FaceTable* table = new FaceTable;  // kept to the very end: threads may still draw
  return *table;
}

struct Fontconfig {
  std::mutex lock;
  bool ready = false;
  bool finished = false;
  // Stand-in faces per family and style (null: fontconfig gave no list), sorted on first need.
  std::map<std::tuple<std::string, bool, bool>, FcFontSet*> stand_ins;
};

Fontconfig& fontconfig() {
  static Fontconfig* instance = new Fontconfig;  // kept to the very end, like the tables
  return *instance;
}

// fontconfig's tables are freed at exit, so leak checkers see a clean end; a thread still
// asking afterwards gets no face rather than a freed table.
void finish_fontconfig() {
  Fontconfig& fc = fontconfig();
  std::lock_guard guard(fc.lock);
  for (auto& [key, set] : fc.stand_ins)
    if (set != nullptr) FcFontSetDestroy(set);
  fc.stand_ins.clear();
  if (fc.ready) FcFini();
  fc.ready = false;
  fc.finished = true;
}

// fontconfig loaded on first need (its lock held); false when it cannot be, or the
// process is ending.
bool ready_locked(Fontconfig& fc) {
  if (fc.finished) return false;
  if (!fc.ready) {
    if (!FcInit()) return false;
    fc.ready = true;
    std::atexit(finish_fontconfig);
  }
  return true;
}

}  // namespace

FaceChoice match_face(const std::string& name, bool bold, bool italic) {
  const Candidates c = candidates(name);
  if (auto choice = packaged_face(c.families.front(), bold, italic)) {
    choice->matched = c.matching > 0;
    return *choice;
  }
  Fontconfig& fc = fontconfig();
  std::lock_guard guard(fc.lock);
  if (!ready_locked(fc)) return FaceChoice{};
  for (size_t i = 0; i < c.families.size(); ++i) {
    if (auto choice = query(c.families[i], bold, italic)) {
      choice->matched = i < c.matching;
      return *choice;
    }
  }
  return FaceChoice{};
}

std::optional<FaceChoice> fallback_face(const std::string& family, bool bold, bool italic, char32_t c) {
  Fontconfig& fc = fontconfig();
  std::lock_guard guard(fc.lock);
  if (!ready_locked(fc)) return std::nullopt;
  const auto key = std::make_tuple(family, bold, italic);
  auto it = fc.stand_ins.find(key);
  if (it == fc.stand_ins.end()) it = fc.stand_ins.emplace(key, sorted_faces(family, bold, italic)).first;
  const FcFontSet* set = it->second;
  for (int i = 0; set != nullptr && i < set->nfont; ++i)
    if (drawable_with(set->fonts[i], c)) return choice_of(set->fonts[i], bold, italic);
  return std::nullopt;
}

FaceChoice choose_face(const std::string& name, bool bold, bool italic) {
  FaceTable& table = face_table();
  std::unique_lock guard(table.lock);
  if (!table.forced_file.empty()) return FaceChoice{table.forced_file, 0, bold, italic, true};
  const auto key = std::make_tuple(folded(name), bold, italic);
  if (auto it = table.faces.find(key); it != table.faces.end()) return it->second;
  guard.unlock();
  FaceChoice choice = match_face(name, bold, italic);
  guard.lock();
  return table.faces.emplace(key, std::move(choice)).first->second;
}

}  // namespace tvx::gpi
