// libFuzzer target: any bytes as what a POP3 server says during one mailbox check. The first
// two bytes choose the cell's options, the size of the pieces the bytes arrive in, whether
// the server closes or falls silent at the end, whether TLS works and the port; the rest is
// the server's side of the conversation, whatever was asked. Checks that the commands come
// in their order and end with QUIT, that a server offering STLS never sees the user name or
// the password unless TLS was set up, that the password reaches neither the cell's text nor
// its log unless the server itself said it, and that the text stays terminated.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pipe/core/settings.h"
#include "pipe/sources/pop3.h"

namespace {

using namespace tvx::pipe;

constexpr const char* kPassword = "Vq7uZk";

void require(bool ok) {
  if (!ok) std::abort();
}

class ScriptedLink final : public MailLink {
 public:
  ScriptedLink(std::string_view stream, size_t piece, bool closes, bool tls_works)
      : stream_(stream), piece_(piece), closes_(closes), tls_works_(tls_works) {}

  int send(const char* data, int size) override {
    const std::string command(data, static_cast<size_t>(size));
    require(command.size() >= 2 && command.ends_with("\r\n"));
    commands.push_back(command.substr(0, command.find_first_of(" \r")));
    if (commands.back() == "PASS") require(command == std::string("PASS ") + kPassword + "\r\n");
    return size;
  }
  int recv(char* buffer, int size) override {
    if (stream_.empty()) return closes_ ? 0 : -1;
    const size_t n = std::min({stream_.size(), piece_, static_cast<size_t>(size)});
    std::memcpy(buffer, stream_.data(), n);
    stream_.remove_prefix(n);
    return static_cast<int>(n);
  }
  void set_deadline(uint64_t) override {}
  bool start_tls(const char* host, char* reason, size_t size) override {
    require(std::strcmp(host, "pop.example.org") == 0);
    commands.push_back(tls_works_ ? "(tls)" : "(no tls)");
    if (!tls_works_) std::snprintf(reason, size, "certificate verify failed");
    return tls_works_;
  }

  std::vector<std::string> commands;  // verbs sent, and the TLS handshakes tried

 private:
  std::string_view stream_;
  size_t piece_;
  bool closes_;
  bool tls_works_;
};

Country fixed_country() { return Country{1, ".", ":"}; }

// The verbs in an order the conversation may take: TLS first on the TLS port, or CAPA with
// STLS and TLS when offered; then USER, PASS, STAT, each only after the one before; QUIT last.
void check_order(const std::vector<std::string>& commands, bool tls_port) {
  require(!commands.empty() && commands.back() == "QUIT");
  size_t i = 0;
  auto next_is = [&](const char* verb) { return i < commands.size() - 1 && commands[i] == verb; };
  bool secure = false, offered = false;
  if (tls_port) {
    if (next_is("(no tls)")) return require(commands.size() == 2);
    require(next_is("(tls)"));
    ++i;
    secure = true;
  } else if (next_is("CAPA")) {
    ++i;
    if (next_is("STLS")) {
      ++i;
      offered = true;
      if (next_is("(no tls)")) return require(i + 2 == commands.size());
      if (next_is("(tls)")) {
        ++i;
        secure = true;
      }
    }
  }
  const char* const login[] = {"USER", "PASS", "STAT"};
  for (const char* verb : login) {
    if (!next_is(verb)) break;
    require(secure || !offered);
    ++i;
  }
  require(i == commands.size() - 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint8_t options = data[0], link = data[1];
  const std::string_view stream(reinterpret_cast<const char*>(data) + 2, size - 2);

  CELLCONFIG cell{};
  if (options & 1) cell.flags |= CELL_OPTION1;
  if (options & 2) cell.flags |= CELL_OPTION2;
  if (options & 4) cell.flags |= CELL_OPTION3;
  if (options & 8) cell.flags |= CELL_OPTION4;
  if (options & 16) cell.flags |= CELL_LOG;
  if (options & 32) cell.flags |= CELL_LOGTIME;
  CellLog log;
  log.capacity = options & 64 ? 300 : 4096;
  log.buffer = std::make_unique<char[]>(log.capacity);
  static const SourceTexts texts = builtin_settings().texts;
  const bool tls_port = link & 0x80;
  Mailbox box;
  parse_mailbox(tls_port ? "bob:Vq7uZk@pop.example.org:995" : "bob:Vq7uZk@pop.example.org", box);

  char text[kTextSize];
  std::memset(text, 'x', sizeof text);
  text[0] = '\0';
  ScriptedLink server(stream, (link & 0x1F) + 1, link & 0x20, link & 0x40);
  MailCheck check{cell, log, fixed_country, texts, box, MailOptions{}, text};
  converse(check, server, true);

  require(std::memchr(text, '\0', sizeof text) != nullptr);
  require(std::strlen(log.buffer.get()) < log.capacity);
  if (stream.find(kPassword) == std::string_view::npos) {
    require(std::strstr(text, kPassword) == nullptr);
    require(std::strstr(log.buffer.get(), kPassword) == nullptr);
  }
  check_order(server.commands, tls_port);
  return 0;
}
