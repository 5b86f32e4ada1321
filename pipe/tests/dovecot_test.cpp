// Mail cells against a real POP3 server on loopback (dovecot_fixture.h), in clear text and
// over TLS with the fixture's own certificate authority.
#include <gtest/gtest.h>

#include "pipe/tests/dovecot_fixture.h"
#include "pipe/tests/mail_support.h"

namespace tvx::pipe::test {
namespace {

// tester: three messages, 6000 bytes in all; nobody: an empty mailbox.
const std::vector<MailUser> kUsers = {{"tester", "Sesame-42", {1000, 2000, 3000}}, {"nobody", "Nothing-0", {}}};

// Names for the mail cell's option flags as these tests use them: message count, total size, error
// texts, and the server's raw reply.
constexpr ULONG kCount = CELL_OPTION1, kSize = CELL_OPTION2, kErrors = CELL_OPTION3, kOutput = CELL_OPTION4;

// Each test starts its own Dovecot through start() and adds mail cells with MailCellTest's
// add/check/log.
class DovecotTest : public MailCellTest {
 protected:
  void start(bool tls) {
    server_ = std::make_unique<Dovecot>(kUsers, tls);
    if (!server_->ok()) GTEST_SKIP() << "\n*** Dovecot could not start, the real-server mail tests do not run: "
                                     << server_->why_not() << " ***\n";
  }
  // Builds the mailbox text, e.g. at("tester", "Sesame-42", "localhost", 110) gives
  // "tester:Sesame-42@localhost:110".
  std::string at(const std::string& user, const std::string& password, const std::string& host, int port) const {
    return user + ":" + password + "@" + host + ":" + std::to_string(port);
  }
  std::unique_ptr<Dovecot> server_;
};

// The sizes 1000+2000+3000 give "6000b" because the fixture writes messages of exactly those
// sizes. The empty mailbox shows "" even with kErrors set.
TEST_F(DovecotTest, ClearText) {
  start(false);
  if (!server_) return;
  const int port = server_->pop3_port();
  struct Case {
    const char* what;
    std::string mailbox_text;
    ULONG flags;
    const char* text;
  };
  const Case cases[] = {
      {"count only", at("tester", "Sesame-42", "localhost", port), kCount, "3"},
      {"size only", at("tester", "Sesame-42", "127.0.0.1", port), kSize, "6000b"},
      {"both", at("tester", "Sesame-42", "localhost", port), kCount | kSize, "3 (6000b)"},
      {"no messages", at("nobody", "Nothing-0", "localhost", port), kCount | kSize | kErrors, ""},
      // One wrong password per server: the server makes each further one from the same
      // address wait seconds longer.
      {"wrong password", at("tester", "Sesame-43", "localhost", port), kCount | kErrors, "wrong password for tester"},
      {"unknown host", "tester:x@no-such-host.invalid:" + std::to_string(port), kErrors,
       "unknown host no-such-host.invalid"},
  };
  // Each case adds a new cell. The server log is printed with any mismatch.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(check(add(c.mailbox_text, c.flags)), c.text) << server_->log();
  }
}

// With kOutput the cell shows the STAT reply itself. CELL_LOG keeps the whole exchange, which must
// hold the USER line but neither the PASS line nor the password.
TEST_F(DovecotTest, ServerOutputAndTheTraceWithoutThePassword) {
  start(false);
  if (!server_) return;
  const size_t cell = add(at("tester", "Sesame-42", "localhost", server_->pop3_port()), kOutput | CELL_LOG);
  EXPECT_EQ(check(cell), "+OK 3 6000\r\n");
  const std::string lines = log(cell);
  EXPECT_EQ(lines.rfind("+OK Dovecot", 0), 0u) << lines;  // the greeting first
  EXPECT_NE(lines.find("\r\nUSER tester\r\n+OK\r\n+OK Logged in.\r\nSTAT\r\n+OK 3 6000\r\nQUIT\r\n"), std::string::npos)
      << lines;
  EXPECT_EQ(lines.find("PASS"), std::string::npos) << lines;
  EXPECT_EQ(lines.find("Sesame"), std::string::npos) << lines;
}

TEST_F(DovecotTest, Tls) {
  start(true);
  if (!server_) return;
  // Only this port speaks TLS from the first byte; the clear port upgrades with STLS.
  worker_.mail.implicit_tls_port = server_->pop3s_port();  // stands for 995
  {
    SCOPED_TRACE("STLS on the clear port");
    const size_t cell = add(at("tester", "Sesame-42", "localhost", server_->pop3_port()), kCount | kSize | CELL_LOG | kOutput);
    EXPECT_EQ(check(cell), "+OK 3 6000\r\n") << log(cell);
    EXPECT_NE(log(cell).find("\r\nSTLS\r\n+OK"), std::string::npos) << log(cell);
  }
  {
    SCOPED_TRACE("TLS from the first byte");
    EXPECT_EQ(check(add(at("tester", "Sesame-42", "localhost", server_->pop3s_port()), kCount | kSize)), "3 (6000b)");
    EXPECT_EQ(check(add(at("tester", "wrong", "localhost", server_->pop3s_port()), kErrors)), "wrong password for tester");
  }
  for (const int port : {server_->pop3_port(), server_->pop3s_port()}) {
    SCOPED_TRACE("the certificate names localhost, not 127.0.0.1, port " + std::to_string(port));
    const size_t cell = add(at("tester", "Sesame-42", "127.0.0.1", port), kCount | kErrors | CELL_LOG);
    EXPECT_EQ(check(cell), "can't reach 127.0.0.1");
    EXPECT_NE(log(cell).find("TLS with 127.0.0.1 failed: certificate verify failed"), std::string::npos) << log(cell);
  }
  {
    SCOPED_TRACE("a certificate authority nobody trusts");
    // This block comes last because the trust is not restored for anything after it.
    tvx::dos::tls_trust_file(nullptr);  // the system's authorities do not know the fixture's
    const size_t cell = add(at("tester", "Sesame-42", "localhost", server_->pop3s_port()), kCount | kErrors | CELL_LOG);
    EXPECT_EQ(check(cell), "can't reach localhost");
    EXPECT_NE(log(cell).find("certificate verify failed"), std::string::npos) << log(cell);
  }
}

}  // namespace
}  // namespace tvx::pipe::test
