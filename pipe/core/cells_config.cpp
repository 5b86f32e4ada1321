// Loading and writing the cells section. The section is read once into an index of the
// keys a load can ask for (first line of a key wins, as INIFILE::GET finds it), so a file of
// a thousand cells loads in one pass instead of one scan of the file per key.
#include "pipe/core/cells_config.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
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

// True for the keys a load asks for: "count" and prefix + "%03i" of an index below kMaxCells.
bool wanted_key(const char* key) {
  if (std::strcmp(key, "count") == 0) return true;
  for (const char* prefix : kKeyPrefixes) {
    const size_t n = std::strlen(prefix);
    if (std::strncmp(key, prefix, n) != 0) continue;
    const char* digits = key + n;
    const size_t count = std::strlen(digits);
    if (count < 3 || count > 4) continue;
    if (!std::all_of(digits, digits + count, [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
      continue;
    const int index = std::atoi(digits);
    char formatted[8];
    std::snprintf(formatted, sizeof formatted, "%03i", index);
    if (index < kMaxCells && std::strcmp(formatted, digits) == 0) return true;
  }
  return false;
}

// The first "cells" section of the file, key by key.
class SectionIndex {
 public:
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
      if (!wanted_key(text)) continue;
      // A line that is just the key answers "no value", like any later line would not.
      values_.try_emplace(text, value ? std::optional<std::string>(value) : std::nullopt);
    }
  }

  // Copies the key's value into line; false when it has none.
  bool get(const char* key, Line& line) const {
    const auto it = values_.find(key);
    if (it == values_.end() || !it->second) return false;
    std::snprintf(line, sizeof line, "%s", it->second->c_str());
    return true;
  }

 private:
  std::unordered_map<std::string, std::optional<std::string>> values_;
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

// The log buffer of a cell that logs; logging goes off when it cannot be had.
void allocate_log(CELL& cell) {
  if (!(cell.flags & CELL_LOG) || cell.logsize == 0) return;
  if (cell.logsize < 0 || cell.logsize > kMaxLogKb) {
    cell.flags &= ~CELL_LOG;
    return;
  }
  const size_t bytes = static_cast<size_t>(cell.logsize) * 1024;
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

std::vector<CELL> load_cells(INIFILE& reader, const NUMBERFORMAT& default_numbers, bool tcpip) {
  std::vector<CELL> cells;
  if (!reader.is_open()) return cells;
  const SectionIndex keys(reader);
  Line line;
  const LONG count = keys.get("count", line) ? decimal(line) : 0;
  if (count < 1) return cells;
  cells.resize(static_cast<size_t>(std::min<LONG>(count, kMaxCells)));
  for (size_t i = 0; i < cells.size(); ++i) load_cell(keys, static_cast<int>(i), default_numbers, tcpip, cells[i]);
  return cells;
}

void write_cells(FILE* out, std::span<const CELL> cells) {
  std::fprintf(out, "[%s]\ncount=%i", kSection, static_cast<int>(cells.size()));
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
  std::fputs("\n\n", out);
}

}  // namespace tvx::pipe
