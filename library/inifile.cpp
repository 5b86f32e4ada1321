// INIFILE: the configuration file reader. READ delivers one cleaned line at a time (of a
// line longer than the buffer only its first 255 characters; the rest is skipped), GETNEXT
// looks for a key in the rest of the current section, GET finds a section from the top of
// the file and then the key in it.
#include <cerrno>
#include <cstring>
#include <string>

#include "library/tavix.h"
#include "platform/app/user_files.h"

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The stream has nothing more to give: its end was reached or reading failed. Looking at the
// error indicator too keeps a stream that fails without ever reaching its end (a directory,
// a device gone away) from holding GET and GETNEXT in an endless loop.
bool exhausted(FILE* stream) { return std::feof(stream) || std::ferror(stream); }

}  // namespace

INIFILE::INIFILE(const char* filename, const char* mode) {
  if (filename == nullptr || mode == nullptr) return;
  if (mode[0] != 'r' || std::strchr(mode, '+') != nullptr) {
    stream = std::fopen(filename, mode);
    return;
  }
  // Reading never blocks on a FIFO or a device and takes only a regular file of a bounded
  // size. A file that is there but is refused is said: its settings are not loaded, and the
  // programs' saves leave it alone (platform/app/atomic_file.h).
  int error = 0;
  stream = tvx::app::open_regular_for_reading(filename, tvx::app::kMaxSettingsBytes, &error);
  if (stream != nullptr) {
    tvx::app::allow_saving_over(filename);  // its settings are loaded now (again, after an edit)
  } else if (error != ENOENT) {
    tvx::app::refuse_saving_over(filename);
    tvx::app::say_once("cannot read the settings file " + std::string(filename) + " (" +
                       tvx::app::describe_open_error(error) + "); built-in settings are used, and the file is not saved over");
  }
}

INIFILE::~INIFILE() {
  if (stream != nullptr) std::fclose(stream);
}

char* INIFILE::READ() {
  line[0] = '\0';
  if (stream == nullptr || exhausted(stream)) return line;
  // One physical line, of which at most 255 characters are kept. The rest of an over-long
  // line is skipped: read as a line of its own, its tail could pass for a key.
  size_t n = 0;
  int c = EOF;
  while (n < sizeof line - 1 && (c = getc_unlocked(stream)) != EOF) {
    line[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  line[n] = '\0';
  if (n == sizeof line - 1 && c != '\n') {
    do c = getc_unlocked(stream);
    while (c != '\n' && c != EOF);
  }
  // A NUL byte inside the line ends the text there, so everything below measures with
  // strlen and never assumes the line holds at least one character.
  char* text = line;
  while (is_blank(*text)) ++text;

  // Only the first ";" decides whether the line carries a comment.
  if (char* semicolon = std::strchr(text, ';')) {
    if (semicolon == text || is_blank(semicolon[-1])) *semicolon = '\0';
  }

  size_t length = std::strlen(text);
  while (length > 0 && (is_blank(text[length - 1]) || text[length - 1] == '\r' || text[length - 1] == '\n')) {
    text[--length] = '\0';
  }
  return text;
}

char* INIFILE::GETNEXT(const char* key) {
  if (stream == nullptr || key == nullptr) return nullptr;
  while (!exhausted(stream)) {
    char* text = READ();
    if (text[0] == '[') return nullptr;  // the next section begins

    char* value = nullptr;
    if (char* equals = std::strchr(text, '=')) {
      *equals = '\0';
      value = equals + 1;
      // Trailing blanks leave the key, but never its first character.
      for (char* end = equals; end > text + 1 && is_blank(end[-1]); --end) end[-1] = '\0';
    }
    if (std::strcmp(text, key) == 0) return value;
  }
  return nullptr;
}

const char* INIFILE::GET(const char* section, const char* key, const char* def) {
  if (stream == nullptr || section == nullptr || key == nullptr) return def;
  std::rewind(stream);
  while (!exhausted(stream)) {
    char* text = READ();
    if (text[0] != '[') continue;
    char* close = std::strchr(text + 1, ']');
    if (close == nullptr) continue;
    *close = '\0';
    if (std::strcmp(text + 1, section) == 0) {
      const char* value = GETNEXT(key);
      return value != nullptr ? value : def;
    }
  }
  return def;
}
