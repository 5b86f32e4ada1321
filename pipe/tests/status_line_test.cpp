// The bar as a status line for other programs: JSON text that any bytes leave valid, the
// blocks i3bar and swaybar get (shown cells only, with their colours), the clicks they send
// back, and the whole way through a running bar: its status lines parse as JSON line by
// line, and a click on a block runs that cell's click program.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "pipe/core/status_clicks.h"
#include "pipe/core/status_line.h"
#include "pipe/tests/bar_fixture.h"

namespace tvx::pipe {
namespace {

// ---- A small JSON checker: one value, nothing after it. ----
class Json {
 public:
  static bool valid(std::string_view text) {
    Json j{text};
    return j.value() && j.space() && j.at == text.size();
  }

 private:
  explicit Json(std::string_view t) : s(t) {}
  bool space() {
    while (at < s.size() && (s[at] == ' ' || s[at] == '\t' || s[at] == '\n' || s[at] == '\r')) ++at;
    return true;
  }
  bool eat(char c) { return space() && at < s.size() && s[at] == c && ++at; }
  bool word(std::string_view w) {
    if (s.substr(at, w.size()) != w) return false;
    at += w.size();
    return true;
  }
  bool string() {
    if (!eat('"')) return false;
    while (at < s.size()) {
      const auto c = static_cast<unsigned char>(s[at++]);
      if (c == '"') return true;
      if (c < 0x20) return false;
      if (c == '\\') {
        if (at >= s.size()) return false;
        const char e = s[at++];
        if (e == 'u') {
          for (int i = 0; i < 4; ++i, ++at) {
            if (at >= s.size() || !std::isxdigit(static_cast<unsigned char>(s[at]))) return false;
          }
        } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
          return false;
        }
      }
    }
    return false;
  }
  bool number() {
    const size_t from = at;
    if (at < s.size() && s[at] == '-') ++at;
    while (at < s.size() && (std::isdigit(static_cast<unsigned char>(s[at])) || s[at] == '.')) ++at;
    return at > from;
  }
  bool value() {
    space();
    if (at >= s.size()) return false;
    switch (s[at]) {
      case '{': return members('}', true);
      case '[': return members(']', false);
      case '"': return string();
      case 't': return word("true");
      case 'f': return word("false");
      case 'n': return word("null");
      default: return number();
    }
  }
  bool members(char close, bool keyed) {
    ++at;
    if (eat(close)) return true;
    do {
      if (keyed && !(string() && eat(':'))) return false;
      if (!value()) return false;
    } while (eat(','));
    return eat(close);
  }
  std::string_view s;
  size_t at = 0;
};

bool valid_utf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const size_t n = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (n == 0 || i + n > text.size()) return false;
    for (size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += n;
  }
  return true;
}

TEST(StatusLine, JsonTextOfAnyBytesIsValidUtf8WithTheBarsLetters) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"CPU: 12%", "CPU: 12%"},
      {"say \"hi\" \\ there", "say \\\"hi\\\" \\\\ there"},
      {std::string("tab\there\x01\x7f\0", 11), "tab\\u0009here\\u0001\\u007f\\u0000"},
      {"gr\xc3\xbc\xc3\x9f" "e \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x93\xab", "gr\xc3\xbc\xc3\x9f" "e \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x93\xab"},
      {"caf\xe9", "caf\xc3\xa9"},                      // a Latin-1 byte is the letter the bar draws
      {"\xc2\x85 and \x85", "\\u0085 and \\u0085"},    // C1 controls, as UTF-8 or alone
      {"\xe6\x97", "\xc3\xa6\\u0097"},                   // a cut sequence: its bytes one by one
      {"\xed\xa0\x80", "\xc3\xad\xc2\xa0\\u0080"},       // a surrogate is no UTF-8
      {"\xc0\xaf", "\xc3\x80\xc2\xaf"},                  // nor an overlong slash
  };
  for (const Case& c : cases) {
    const std::string out = json_text(c.in);
    EXPECT_EQ(out, c.out) << c.in;
    EXPECT_TRUE(valid_utf8(out)) << c.in;
    EXPECT_TRUE(Json::valid("\"" + out + "\"")) << c.in;
  }
}

void set(CELL& c, LONG type, const char* text, LONG width, ULONG id) {
  c.type = type;
  std::snprintf(c.text, sizeof c.text, "%s", text);
  c.width = width;
  c.id = id;
}

TEST(StatusLine, ShownCellsBecomeBlocksWithTheirRulesColours) {
  std::vector<CELL> cells(4);
  set(cells[0], TYPE_CLOCK, "14:05:09", 40, 7);
  set(cells[1], TYPE_PIPE, "hidden", 0, 8);
  set(cells[2], TYPE_CPULOAD, "CPU: 93%", 30, 9);
  set(cells[3], TYPE_PHYSMEM, "", 12, 10);
  cells[0].textcolor = 8;  // yellow (index 7)
  std::snprintf(cells[2].prefix, sizeof cells[2].prefix, "CPU: ");
  cells[2].colorrules[0] = COLORRULE{RULE_GREATER, "80%", 1, 4};  // white on red above 80%
  EXPECT_EQ(i3bar_status(cells, 0, 15),
            ",[{\"full_text\":\"14:05:09\",\"name\":\"clock\",\"instance\":\"7\",\"color\":\"#FFFF00\","
            "\"background\":\"#000000\"},"
            "{\"full_text\":\"CPU: 93%\",\"name\":\"cpuload\",\"instance\":\"9\",\"color\":\"#FFFFFF\","
            "\"background\":\"#FF0000\"}]");
  EXPECT_EQ(plain_status(cells), "14:05:09 | CPU: 93%");
  EXPECT_EQ(i3bar_status({}, 0, 15), ",[]");
  EXPECT_TRUE(Json::valid(i3bar_preamble().substr(0, i3bar_preamble().find('\n'))));
}

TEST(StatusLine, ClicksNameTheirCellAndButton) {
  struct Case {
    const char* line;
    bool taken;
    ULONG id;
    int button;
  } cases[] = {
      {R"({"name":"clock","instance":"7","button":1,"x":1402,"y":11})", true, 7, 1},
      {R"(,{"name":"cpuload","instance":"12","button":3,"modifiers":[]})", true, 12, 3},
      {R"([{"button" : 2 , "instance" : "0"})", true, 0, 2},
      {"[", false, 0, 0},
      {R"({"name":"clock","button":1})", false, 0, 0},              // a block of another program
      {R"({"instance":"seven","button":1})", false, 0, 0},
      {R"({"instance":"1234567890123","button":1})", false, 0, 0},  // no id of ours
      {R"({"instance":"7","button":-1})", false, 0, 0},
      {R"({"instance":"7)", false, 0, 0},
      {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    const auto click = parse_status_click(c.line);
    ASSERT_EQ(click.has_value(), c.taken) << c.line;
    if (!click) continue;
    EXPECT_EQ(click->cell_id, c.id) << c.line;
    EXPECT_EQ(click->button, c.button) << c.line;
  }
}

// ---- The whole way through a running bar ----

struct Started {
  std::string command_line, text;
};
std::vector<Started> started;

class StatusBar : public test::BarTest {
 protected:
  StatusBar() {
    started.clear();
    m_.extensions.run_action = [](ActionKey, const char* command_line, const char* text) {
      started.push_back({command_line, text});
      return false;
    };
    EXPECT_EQ(pipe2(out_, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(in_, O_CLOEXEC), 0);
    m_.print_format = StatusFormat::I3bar;
    m_.printer = std::make_unique<app::LinePrinter>(out_[1], i3bar_preamble());
  }
  ~StatusBar() override {
    clicks_.reset();
    close();
    m_.printer.reset();
    for (int fd : {out_[0], out_[1], in_[0], in_[1]}) ::close(fd);
  }

  // The lines printed so far (waiting briefly for the printing thread).
  std::vector<std::string> lines() {
    pollfd p{out_[0], POLLIN, 0};
    char buffer[4096];
    while (poll(&p, 1, 200) > 0) {
      const ssize_t n = read(out_[0], buffer, sizeof buffer);
      if (n <= 0) break;
      text_.append(buffer, size_t(n));
    }
    std::vector<std::string> all;
    for (size_t at = 0, end; (end = text_.find('\n', at)) != std::string::npos; at = end + 1) {
      all.push_back(text_.substr(at, end - at));
    }
    return all;
  }
  void click(const std::string& event) {
    if (!clicks_) clicks_ = read_status_clicks(in_[0], m_.client);
    const std::string line = event + "\n";
    ASSERT_EQ(write(in_[1], line.data(), line.size()), ssize_t(line.size()));
  }
  // The reading thread posts the clicks: waits in real time until `count` programs started,
  // dispatching meanwhile.
  void wait_for_started(size_t count) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (started.size() < count && std::chrono::steady_clock::now() < end) tvx::testing::settle();
  }

  int out_[2] = {-1, -1}, in_[2] = {-1, -1};
  std::string text_;
  std::unique_ptr<app::LineReader> clicks_;
};

TEST_F(StatusBar, EveryLineIsJsonAndAClickRunsTheCellsClickProgram) {
  start(test::piper() + test::cells({"clock,yellow,Clock,,,1,2184", "uptime,white,Up,Up: ,,1,24\nclickapp001=notify %s"}));
  print_cells(m_);
  tick(2);
  const std::vector<std::string> printed = lines();
  ASSERT_GE(printed.size(), 5u);
  EXPECT_EQ(printed[0], "{\"version\":1,\"click_events\":true}");
  EXPECT_EQ(printed[1], "[");
  for (size_t i = 2; i < printed.size(); ++i) {
    const std::string array = i == 2 ? printed[i] : printed[i].substr(1);  // each later line: ",[...]"
    EXPECT_TRUE(i == 2 || printed[i][0] == ',') << printed[i];
    EXPECT_TRUE(Json::valid(array)) << printed[i];
  }
  const std::string& last = printed.back();
  EXPECT_NE(last.find("\"name\":\"clock\",\"instance\":\"" + std::to_string(m_.cells[0].id) + "\",\"color\":\"#FFFF00\""),
            std::string::npos)
      << last;
  EXPECT_NE(last.find("\"full_text\":\"Up: "), std::string::npos) << last;

  // A click on the uptime block runs its click program with its text; the clock has none.
  // (The clicks come in order: once the second has run, the first was handled too.)
  click(R"({"name":"clock","instance":")" + std::to_string(m_.cells[0].id) + R"(","button":1})");
  click(R"(,{"name":"uptime","instance":")" + std::to_string(m_.cells[1].id) + R"(","button":1})");
  wait_for_started(1);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].command_line, "notify %s");
  EXPECT_EQ(started[0].text.substr(0, 4), "Up: ");
}

}  // namespace
}  // namespace tvx::pipe
