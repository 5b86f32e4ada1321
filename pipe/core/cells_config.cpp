// Loading and writing the cells section. The section is read once into an index of the
// keys a load can ask for (first line of a key wins, as INIFILE::GET finds it), so a file of
// a thousand cells loads in one pass instead of one scan of the file per key.
#include "pipe/core/cells_config.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include "pipe/core/numbers.h"

namespace tvx::pipe {

namespace {

constexpr const char* kSection = "cells";
constexpr const char* kKeyPrefixes[] = {"cell", "colors", "changeapp", "clickapp", "log", "data", "numbers"};
using Line = char[256];

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// For a key of a cell ("cell" + "%03i" and the like): its index, and which of
// kKeyPrefixes it has in *prefix; -1 for any other key.
int cell_key(const char* key, size_t* prefix) {
  for (size_t p = 0; p < std::size(kKeyPrefixes); ++p) {
    const size_t n = std::strlen(kKeyPrefixes[p]);
    if (std::strncmp(key, kKeyPrefixes[p], n) != 0) continue;
    const char* digits = key + n;
    const size_t count = std::strlen(digits);
    if (count < 3 || count > 9) continue;
    if (!std::all_of(digits, digits + count, [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
      continue;
    const int index = std::atoi(digits);
    char formatted[16];
    std::snprintf(formatted, sizeof formatted, "%03i", index);
    if (std::strcmp(formatted, digits) != 0) continue;
    *prefix = p;
    return index;
  }
  return -1;
}

// The first "cells" section of the file, key by key: the keys of the shown cells by name,
// those of cells past kMaxCells by index.
class SectionIndex {
 public:
  using Value = std::optional<std::string>;  // none: a line that is just the key
  using Extra = std::array<std::optional<Value>, std::size(kKeyPrefixes)>;

  explicit SectionIndex(INIFILE& reader) {
    FILE* stream = reader.stream;
    if (stream == nullptr) return;
    std::rewind(stream);
    auto ended = [&] { return std::feof(stream) || std::ferror(stream); };
    bool found = false;
    while (!found && !ended()) {
      char* text = reader.READ();
      if (text[0] != '[') continue;
      char* close = std::strchr(text + 1, ']');
      if (close == nullptr) continue;
      *close = '\0';
      found = std::strcmp(text + 1, kSection) == 0;
    }
    while (found && !ended()) {
      char* text = reader.READ();
      if (text[0] == '[') break;
      const char* value = nullptr;
      if (char* equals = std::strchr(text, '=')) {
        *equals = '\0';
        value = equals + 1;
        for (char* end = equals; end > text + 1 && is_blank(end[-1]); --end) end[-1] = '\0';
      }
      // A line that is just the key answers "no value", like any later line would not; the
      // first line of a key wins.
      const Value v = value ? Value(value) : std::nullopt;
      size_t prefix = 0;
      const int index = std::strcmp(text, "count") == 0 ? 0 : cell_key(text, &prefix);
      if (index < 0) continue;
      if (index < kMaxCells) {
        values_.try_emplace(text, v);
      } else if (!extras_[index][prefix]) {
        extras_[index][prefix] = v;
      }
    }
  }

  // Copies the key's value into line; false when it has none.
  bool get(const char* key, Line& line) const {
    const auto it = values_.find(key);
    if (it == values_.end() || !it->second) return false;
    std::snprintf(line, sizeof line, "%s", it->second->c_str());
    return true;
  }

  // The keys of the cells from kMaxCells up to count, as read.
  UnshownCells unshown(LONG count) const {
    UnshownCells out;
    for (const auto& [index, keys] : extras_) {
      if (index >= count) break;
      UnshownCells::Keys cell;
      for (size_t p = 0; p < keys.size(); ++p) {
        if (keys[p]) cell.emplace_back(kKeyPrefixes[p], *keys[p]);
      }
      out.cells.emplace_back(index - kMaxCells, std::move(cell));
      out.count = index - kMaxCells + 1;
    }
    return out;
  }

 private:
  std::unordered_map<std::string, Value> values_;
  std::map<int, Extra> extras_;
};

LONG decimal(const char* text) {
  const long value = std::strtol(text, nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<LONG>(value);
}

// One colour item; a missing item leaves the value as it is (0: "-default-").
char* color_item(char* rest, LONG& color) {
  char name[36];
  if (rest == nullptr || rest[0] == '\0') return nullptr;
  rest = TVX_PARSEVALUE(rest, name);
  color = cell_color_of_name(name);
  return rest;
}

SHORT rule_op(const char* name) {
  static constexpr const char* kOps[] = {"off", "<", "=", ">"};
  for (SHORT op = 0; op < 4; ++op) {
    if (std::strcmp(name, kOps[op]) == 0) return op;
  }
  return RULE_OFF;
}

const char* rule_op_name(SHORT op) {
  static constexpr const char* kOps[] = {"off", "<", "=", ">"};
  return op >= 0 && op < 4 ? kOps[op] : kOps[0];
}

void read_cell_line(char* line, CELLCONFIG& c) {
  char word[36] = {};
  char* rest = TVX_PARSEVALUE(line, word);
  c.type = std::max(type_of_keyword(word), 0);
  rest = color_item(rest, c.textcolor);
  rest = TVX_PARSEVALUE(rest, c.name);
  rest = TVX_PARSEVALUE(rest, c.prefix);
  rest = TVX_PARSEVALUE(rest, c.empty);
  rest = TVX_PARSEVALUE(rest, c.refresh);
  c.flags = CELL_ENABLED;
  int flags = 0;
  if (rest != nullptr && rest[0] != '\0') {
    TVX_PARSEVALUE(rest, flags);
    c.flags = static_cast<ULONG>(flags);
  }
}

void read_colors_line(char* line, CELLCONFIG& c) {
  char* rest = color_item(line, c.cellcolor);
  for (COLORRULE& rule : c.colorrules) {
    if (rest == nullptr || rest[0] == '\0') break;
    char op[36] = {};
    rest = TVX_PARSEVALUE(rest, op);
    rule.op = rule_op(op);
    rest = TVX_PARSEVALUE(rest, rule.value);
    if (rest == nullptr || rest[0] == '\0') break;
    rest = color_item(rest, rule.textcolor);
    rest = color_item(rest, rule.cellcolor);
  }
}

// The log buffer of a cell that logs, at most kMaxLogKb however large logsize is (logsize
// itself stays as read, and so does file logging); logging goes off when no memory can be
// had.
void allocate_log(CELL& cell) {
  if (!(cell.flags & CELL_LOG) || cell.logsize <= 0) return;
  const size_t bytes = static_cast<size_t>(std::min(cell.logsize, kMaxLogKb)) * 1024;
  CellLog& log = cell.work->log;
  log.buffer.reset(new (std::nothrow) char[bytes]());
  if (!log.buffer) {
    cell.flags &= ~CELL_LOG;
    return;
  }
  log.capacity = bytes;
}

void load_cell(const SectionIndex& keys, int i, const NUMBERFORMAT& default_numbers, bool tcpip, CELL& cell) {
  cell.numbers = default_numbers;
  Line line;
  char key[32];
  auto lookup = [&](const char* prefix) {
    std::snprintf(key, sizeof key, "%s%03i", prefix, i);
    return keys.get(key, line);
  };
  if (!lookup("cell")) return;
  read_cell_line(line, cell);
  if (needs_tcpip(cell.type) && !tcpip) cell.flags &= ~CELL_ENABLED;
  if (lookup("colors")) read_colors_line(line, cell);
  if (lookup("changeapp")) TVX_PARSEVALUE(line, cell.changeapp);
  if (lookup("clickapp")) TVX_PARSEVALUE(line, cell.clickapp);
  if (lookup("log")) {
    char* rest = TVX_PARSEVALUE(line, cell.logsize);
    TVX_PARSEVALUE(rest, cell.logfile);
    if (cell.logsize == 0) cell.logsize = 2;
  }
  allocate_log(cell);
  const CELLTYPE& type = CELLTYPES[cell.type];
  if (type.stores_data && lookup("data")) TVX_PARSEVALUE(line, cell.data);
  if (type.stores_numbers && lookup("numbers")) parse_number_format(line, cell.numbers);
}

template <size_t N>
int field(const char (&text)[N]) {
  return static_cast<int>(strnlen(text, N));
}

}  // namespace

std::vector<CELL> load_cells(INIFILE& reader, const NUMBERFORMAT& default_numbers, bool tcpip,
                             UnshownCells* unshown) {
  std::vector<CELL> cells;
  if (!reader.is_open()) return cells;
  const SectionIndex keys(reader);
  Line line;
  const LONG count = keys.get("count", line) ? decimal(line) : 0;
  if (count < 1) return cells;
  cells.resize(static_cast<size_t>(std::min<LONG>(count, kMaxCells)));
  for (size_t i = 0; i < cells.size(); ++i) load_cell(keys, static_cast<int>(i), default_numbers, tcpip, cells[i]);
  if (unshown != nullptr) *unshown = keys.unshown(count);
  return cells;
}

void write_cells(FILE* out, std::span<const CELL> cells, const UnshownCells* unshown) {
  const int shown = static_cast<int>(cells.size());
  std::fprintf(out, "[%s]\ncount=%i", kSection, shown + (unshown ? unshown->count : 0));
  int i = 0;
  for (const CELL& c : cells) {
    const LONG type = c.type >= 0 && c.type < TYPE_COUNT ? c.type : TYPE_CPULOAD;
    std::fprintf(out, "\n\ncell%03i=%s,%s,%.*s,%.*s,%.*s,%i,%i", i, CELLTYPES[type].keyword,
                 cell_color_name(c.textcolor), field(c.name), c.name, field(c.prefix), c.prefix, field(c.empty),
                 c.empty, c.refresh, static_cast<int>(c.flags));
    std::fprintf(out, "\ncolors%03i=%s", i, cell_color_name(c.cellcolor));
    for (const COLORRULE& r : c.colorrules) {
      std::fprintf(out, ",%s,%.*s,%s,%s", rule_op_name(r.op), field(r.value), r.value, cell_color_name(r.textcolor),
                   cell_color_name(r.cellcolor));
    }
    std::fprintf(out, "\nchangeapp%03i=%.*s", i, field(c.changeapp), c.changeapp);
    std::fprintf(out, "\nclickapp%03i=%.*s", i, field(c.clickapp), c.clickapp);
    std::fprintf(out, "\nlog%03i=%i,%.*s", i, c.logsize, field(c.logfile), c.logfile);
    if (CELLTYPES[type].stores_data) std::fprintf(out, "\ndata%03i=%.*s", i, field(c.data), c.data);
    if (CELLTYPES[type].stores_numbers) {
      std::fprintf(out, "\nnumbers%03i=", i);
      write_number_format(out, c.numbers);
    }
    ++i;
  }
  if (unshown != nullptr) {
    for (const auto& [offset, keys] : unshown->cells) {
      std::fputs("\n", out);
      for (const auto& [prefix, value] : keys) {
        std::fprintf(out, "\n%s%03i%s%s", prefix, shown + offset, value ? "=" : "", value ? value->c_str() : "");
      }
    }
  }
  std::fputs("\n\n", out);
}

}  // namespace tvx::pipe
