// The POP3 conversation against scripted servers: what is sent, what the cell shows, what
// its log holds (never the password), and the TLS decisions.
#include "pipe/sources/pop3.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "pipe/core/settings.h"

namespace tvx::pipe {
namespace {

// A server that answers each command by its verb from a table, with the greeting first.
// Nothing left to say reads as silence past the deadline (-1), or as a close.
class ScriptedServer final : public MailLink {
 public:
  ScriptedServer(std::string greeting, std::map<std::string, std::string> replies, bool closes = false)
      : pending_(std::move(greeting)), replies_(std::move(replies)), closes_(closes) {}

  // Records each command and queues the reply found under its verb. The verb runs up to the first
  // space or CR, so "USER bob\r\n" gives "USER". A verb missing from the table, or one whose reply
  // is "", queues nothing, so the next read meets silence or a close. Returning size means every
  // write goes out whole.
  int send(const char* data, int size) override {
    const std::string line(data, size);
    sent += line;
    // A line with neither a space nor a CR yields npos here, and substr then takes the whole line
    // as the verb.
    const std::string verb = line.substr(0, line.find_first_of(" \r"));
    if (auto it = replies_.find(verb); it != replies_.end()) pending_ += it->second;
    return size;
  }
  // Hands out the queued bytes in the order send queued them, after the greeting, at most 7 per
  // call. A 13-byte "+OK 3 20480\r\n" therefore arrives as 7 and then 6 bytes, so the code under
  // test must join pieces into lines.
  int recv(char* buffer, int size) override {
    // With nothing queued, a closing server returns 0 as a close, and any other returns -1, read
    // as silence past the deadline.
    if (pending_.empty()) return closes_ ? 0 : -1;
    // A few bytes at a time: replies come in pieces over a real network too.
    const size_t n = std::min<size_t>({pending_.size(), static_cast<size_t>(size), 7});
    pending_.copy(buffer, n);
    pending_.erase(0, n);
    return static_cast<int>(n);
  }
  void set_deadline(uint64_t) override {}
  // Records the host so a test can tell whether a handshake was tried. On failure it writes the
  // reason into the caller's buffer, where the log checks below look for it.
  bool start_tls(const char* host, char* reason, size_t size) override {
    tls_host = host;
    if (!tls_works) std::snprintf(reason, size, "certificate verify failed: hostname mismatch");
    return tls_works;
  }

  std::string sent;
  std::string tls_host;  // empty: no handshake was tried
  bool tls_works = true;

 private:
  std::string pending_;
  std::map<std::string, std::string> replies_;
  bool closes_;
};

// Its CAPA lists no STLS. STAT reports 3 messages and 20480 bytes, shown as "3 (20Kb)" since 20480
// / 1024 = 20.
const std::map<std::string, std::string> kGoodServer = {
    {"CAPA", "+OK\r\nUSER\r\nUIDL\r\n.\r\n"}, {"USER", "+OK\r\n"},     {"PASS", "+OK Logged in.\r\n"},
    {"STAT", "+OK 3 20480\r\n"},               {"QUIT", "+OK bye\r\n"},
};

// Takes the table by value and sets one verb's reply, so the shared kGoodServer is never changed.
// Giving a verb "" makes that command meet silence.
std::map<std::string, std::string> with(std::map<std::string, std::string> replies, const std::string& verb,
                                        const std::string& reply) {
  replies[verb] = reply;
  return replies;
}

class Pop3Test : public ::testing::Test {
 protected:
  // Runs one check of the mailbox text with these flags; the cell's text.
  std::string check(ScriptedServer& server, const char* mailbox_text, ULONG flags, LONG tls_port = 995) {
    cell_.flags = flags;
    parse_mailbox(mailbox_text, box_);
    // Zeroed so that a check that writes no text reads back as "".
    char text[kTextSize] = {};
    MailCheck check{cell_, log_, query_country, texts_, box_, MailOptions{tls_port}, text};
    converse(check, server, true);
    return text;
  }
  std::string log_lines() const { return log_.buffer.get(); }

  // make_unique<char[]> zero-fills the 4096 bytes, so an untouched log reads as "".
  void SetUp() override {
    log_.capacity = 4096;
    log_.buffer = std::make_unique<char[]>(log_.capacity);
  }

  CELLCONFIG cell_{};
  CellLog log_;
  SourceTexts texts_ = builtin_settings().texts;
  Mailbox box_;
};

// The case table shows the meaning of these bits: OPTION1 alone gives the count, OPTION2 alone
// gives the size, and both give "count (size)".
constexpr ULONG kCountAndSize = CELL_OPTION1 | CELL_OPTION2;
constexpr ULONG kErrors = CELL_OPTION3;
constexpr ULONG kOutput = CELL_OPTION4;

TEST_F(Pop3Test, TextsByReplyAndOption) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> replies;
    ULONG flags;
    const char* text;
  };
  // "over 2 GiB" uses 3221225472 bytes, past the signed 32-bit range. It must still show
  // 3221225472 / 1048576 = 3072 Mb.
  const Case cases[] = {
      {"count and size", kGoodServer, kCountAndSize, "3 (20Kb)"},
      {"count only", kGoodServer, CELL_OPTION1, "3"},
      {"size only", kGoodServer, CELL_OPTION2, "20Kb"},
      {"neither", kGoodServer, 0, ""},
      {"no messages", with(kGoodServer, "STAT", "+OK 0 0\r\n"), kCountAndSize, ""},
      {"over 2 GiB", with(kGoodServer, "STAT", "+OK 2 3221225472\r\n"), kCountAndSize, "2 (3072Mb)"},
      {"no figures", with(kGoodServer, "STAT", "+OK maildrop locked\r\n"), kCountAndSize, ""},
      {"server output", kGoodServer, kOutput | kCountAndSize, "+OK 3 20480\r\n"},
      {"wrong password", with(kGoodServer, "PASS", "-ERR [AUTH] Authentication failed.\r\n"), kErrors,
       "wrong password for bob"},
      {"wrong password, errors not shown", with(kGoodServer, "PASS", "-ERR no\r\n"), kCountAndSize, ""},
      {"no such user", with(kGoodServer, "USER", "-ERR\r\n"), kErrors, "no such user: bob"},
      {"STAT refused", with(kGoodServer, "STAT", "-ERR\r\n"), kErrors, "can't make STAT for bob"},
      {"no reply to USER", with(kGoodServer, "USER", ""), kErrors, "error receiving reply for username bob"},
      {"no reply to PASS", with(kGoodServer, "PASS", ""), kErrors, "error receiving PASS reply for user bob"},
      {"no reply to STAT", with(kGoodServer, "STAT", ""), kErrors, "error receiving STAT reply for user bob"},
      {"no reply to CAPA", with(kGoodServer, "CAPA", ""), kErrors, "can't reach pop.example.org"},
      {"CAPA unknown", with(kGoodServer, "CAPA", "-ERR unknown command\r\n"), CELL_OPTION1, "3"},
  };
  // None of these tables lists STLS and no mailbox names a port, so no handshake may be tried.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedServer server("+OK ready\r\n", c.replies);
    EXPECT_EQ(check(server, "bob:pw@pop.example.org", c.flags), c.text);
    EXPECT_EQ(server.tls_host, "");
  }
}

TEST_F(Pop3Test, TheTraceHoldsTheConversationButNeverThePassword) {
  ScriptedServer server("+OK ready\r\n", kGoodServer);
  // The server hears "PASS Sesame", yet the log keeps the "+OK Logged in." reply and drops the
  // PASS command line itself.
  EXPECT_EQ(check(server, "bob:Sesame@pop.example.org", CELL_LOG | kOutput), "+OK 3 20480\r\n");
  EXPECT_EQ(server.sent, "CAPA\r\nUSER bob\r\nPASS Sesame\r\nSTAT\r\nQUIT\r\n");
  EXPECT_EQ(log_lines(),
            "+OK ready\r\nCAPA\r\n+OK\r\nUSER\r\nUIDL\r\n.\r\nUSER bob\r\n+OK\r\n+OK Logged in.\r\nSTAT\r\n"
            "+OK 3 20480\r\nQUIT\r\n");
  // Without the log or without the output option there is no trace.
  log_.buffer[0] = '\0';
  ScriptedServer again("+OK ready\r\n", kGoodServer);
  check(again, "bob:Sesame@pop.example.org", CELL_LOG | kCountAndSize);
  EXPECT_EQ(log_lines(), "");
}

// The 5004-character greeting is logged as its first 127 characters ("+OK " plus 123 x's),
// directly followed by CAPA. No second x line may appear, which shows the rest was dropped rather
// than taken as the next reply.
TEST_F(Pop3Test, AnOverlongReplyKeepsItsStartAndTheRestIsNotTheNextReply) {
  const std::string tail(5000, 'x');
  ScriptedServer server("+OK " + tail + "\r\n", with(kGoodServer, "USER", "+OK " + tail + "\r\n"));
  EXPECT_EQ(check(server, "bob:pw@pop.example.org", CELL_LOG | kOutput), "+OK 3 20480\r\n");
  const std::string lines = log_lines();
  EXPECT_NE(lines.find("+OK " + std::string(123, 'x') + "\r\nCAPA\r\n"), std::string::npos) << lines;
  EXPECT_EQ(lines.find("xxx\r\nxxx"), std::string::npos);
}

// "pop.example.org:110" has no user part, so the user name in the error text is empty and only
// QUIT is sent.
TEST_F(Pop3Test, WithoutAUserPartNothingIsSentButQuit) {
  ScriptedServer server("+OK ready\r\n", kGoodServer);
  EXPECT_EQ(check(server, "pop.example.org:110", kErrors | CELL_LOG | kOutput), "no such user: ");
  EXPECT_EQ(server.sent, "QUIT\r\n");
  EXPECT_EQ(log_lines(), "+OK ready\r\nQUIT\r\n");
}

// An "-ERR busy" greeting still leads to a normal check. Only the absence of any greeting bytes
// stops it before CAPA.
TEST_F(Pop3Test, AGreetingIsNotExaminedButMustCome) {
  ScriptedServer error_greeting("-ERR busy\r\n", kGoodServer);
  EXPECT_EQ(check(error_greeting, "bob:pw@pop.example.org", CELL_OPTION1), "3");
  ScriptedServer silent("", kGoodServer);
  EXPECT_EQ(check(silent, "bob:pw@pop.example.org", kErrors), "can't reach pop.example.org");
  EXPECT_EQ(silent.sent, "QUIT\r\n");
  // A greeting cut off by the server closing is still a greeting.
  ScriptedServer cut("+OK rea", {}, true);
  EXPECT_EQ(check(cut, "bob:pw@pop.example.org", kErrors), "can't reach pop.example.org");
  EXPECT_EQ(cut.sent, "CAPA\r\nQUIT\r\n");
}

TEST_F(Pop3Test, TlsIsUsedWheneverOfferedAndNeverDroppedForClearText) {
  // CAPA now lists STLS, and STLS itself is answered.
  const auto stls = with(with(kGoodServer, "CAPA", "+OK\r\nUSER\r\nSTLS\r\n.\r\n"), "STLS", "+OK Begin TLS\r\n");
  {
    SCOPED_TRACE("STLS listed");
    ScriptedServer server("+OK ready\r\n", stls);
    EXPECT_EQ(check(server, "bob:pw@pop.example.org", CELL_OPTION1), "3");
    EXPECT_EQ(server.tls_host, "pop.example.org");
    // After the handshake, CAPA is not asked again and the login goes on at once.
    EXPECT_EQ(server.sent, "CAPA\r\nSTLS\r\nUSER bob\r\nPASS pw\r\nSTAT\r\nQUIT\r\n");
  }
  {
    SCOPED_TRACE("port 995: TLS from the first byte, no CAPA");
    ScriptedServer server("+OK ready\r\n", kGoodServer);
    EXPECT_EQ(check(server, "bob:pw@pop.example.org:995", CELL_OPTION1), "3");
    EXPECT_EQ(server.tls_host, "pop.example.org");
    EXPECT_EQ(server.sent, "USER bob\r\nPASS pw\r\nSTAT\r\nQUIT\r\n");
  }
  struct Refused {
    const char* what;
    std::map<std::string, std::string> replies;
    const char* mailbox_text;
    bool tls_works;
    const char* reason;
  };
  // In every case USER and PASS must stay unsent and the log must name the failure. In the last
  // case the STLS reply and an extra line arrive in one queue, so bytes beyond the reply are
  // already waiting before the handshake.
  const Refused refused[] = {
      {"certificate refused after STLS", stls, "bob:pw@pop.example.org", false, "certificate verify failed"},
      {"certificate refused on 995", kGoodServer, "bob:pw@pop.example.org:995", false, "certificate verify failed"},
      {"STLS refused", with(stls, "STLS", "-ERR not now\r\n"), "bob:pw@pop.example.org", true, "refused STLS"},
      {"bytes after the STLS reply", with(stls, "STLS", "+OK\r\n+OK injected\r\n"), "bob:pw@pop.example.org", true,
       "more than its STLS reply"},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.what);
    // Clearing the first byte empties the log between cases, so each reason is looked for only in
    // its own conversation.
    log_.buffer[0] = '\0';
    ScriptedServer server("+OK ready\r\n", r.replies);
    server.tls_works = r.tls_works;
    EXPECT_EQ(check(server, r.mailbox_text, kErrors | CELL_LOG), "can't reach pop.example.org");
    EXPECT_EQ(server.sent.find("USER"), std::string::npos);
    EXPECT_EQ(server.sent.find("PASS"), std::string::npos);
    EXPECT_NE(log_lines().find("TLS with pop.example.org failed: "), std::string::npos) << log_lines();
    EXPECT_NE(log_lines().find(r.reason), std::string::npos) << log_lines();
  }
}

// The password error is taken from texts_.errors. As the expected text shows, its %s receives the
// user name while "(%d%%)" comes out literally.
TEST_F(Pop3Test, ErrorTextsComeFromTheErrorsSection) {
  std::strcpy(texts_.errors[P3E_Password], "Kennwort falsch: %s (%d%%)");
  ScriptedServer server("+OK\r\n", with(kGoodServer, "PASS", "-ERR\r\n"));
  EXPECT_EQ(check(server, "bob:pw@pop.example.org", kErrors), "Kennwort falsch: bob (%d%%)");
}

}  // namespace
}  // namespace tvx::pipe
