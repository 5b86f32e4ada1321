// Mail cells against hostile servers on loopback, played by the test thread on the manual
// clock: none may hold a check past the time limits, and the bar keeps ticking meanwhile.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "pipe/sources/pop3.h"
#include "pipe/tests/bar_fixture.h"
#include "pipe/tests/mail_support.h"
#include "platform/dos/sockets.h"
#include "platform/dos/tests/service_fixtures.h"
#include "platform/testing/program_thread.h"

namespace tvx::pipe::test {
namespace {

using tvx::testing::settle;

// A loopback listener whose one connection the test thread serves by hand.
class HandServer {
 public:
  HandServer() {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(listener_, 4);
    socklen_t n = sizeof a;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &n);
    port_ = ntohs(a.sin_port);
  }
  ~HandServer() {
    hang_up();
    close(listener_);
  }
  std::string mailbox(const std::string& user = "bob") const {
    return user + ":pw@127.0.0.1:" + std::to_string(port_);
  }
  // Takes the cell's connection (the kernel accepted it already).
  bool take() {
    pollfd p{listener_, POLLIN, 0};
    if (poll(&p, 1, 5000) != 1) return false;
    peer_ = accept(listener_, nullptr, nullptr);
    return peer_ >= 0;
  }
  void say(const std::string& bytes) const {
    for (size_t done = 0; done < bytes.size();) {
      const ssize_t n = write(peer_, bytes.data() + done, bytes.size() - done);
      if (n <= 0) return;
      done += static_cast<size_t>(n);
    }
  }
  // The next command line the cell sent, "" when none came within a few real seconds.
  std::string hear() const {
    std::string line;
    char c = 0;
    pollfd p{peer_, POLLIN, 0};
    while (line.find('\n') == std::string::npos && poll(&p, 1, 5000) == 1 && read(peer_, &c, 1) == 1) line += c;
    return line;
  }
  void hang_up() {
    if (peer_ >= 0) close(peer_);
    peer_ = -1;
  }

 private:
  int listener_ = -1;
  int peer_ = -1;
  int port_ = 0;
};

class HostileServerTest : public MailCellTest {
 protected:
  tvx::dos::testing::ScopedManualClock clock_;
  HandServer server_;
};

constexpr ULONG kErrors = CELL_OPTION1 | CELL_OPTION3;

TEST_F(HostileServerTest, EachMisbehaviourEndsTheCheckWithinItsLimit) {
  struct Case {
    const char* what;
    std::function<void(HandServer&)> act;  // after the connection was taken
    uint64_t limit_ms;                      // virtual time the check may take; 0: none passes
    const char* text;
  };
  const std::string megabyte(1 << 20, 'x');
  const Case cases[] = {
      {"no greeting", [](HandServer&) {}, kReplyLimitMs, "can't reach 127.0.0.1"},
      {"greeting, then silence",
       [](HandServer& s) {
         s.say("+OK ready\r\n");
         EXPECT_EQ(s.hear(), "CAPA\r\n");
       },
       kReplyLimitMs, "can't reach 127.0.0.1"},
      {"a megabyte without a line end",
       [&](HandServer& s) {
         std::thread([&s, &megabyte] { s.say("+OK " + megabyte); }).join();
       },
       kReplyLimitMs, "can't reach 127.0.0.1"},
      {"a drop after USER",
       [](HandServer& s) {
         s.say("+OK ready\r\n");
         EXPECT_EQ(s.hear(), "CAPA\r\n");
         s.say("-ERR what\r\n");
         EXPECT_EQ(s.hear(), "USER bob\r\n");
         s.hang_up();
       },
       0, "error receiving reply for username bob"},
      {"-ERR to everything",
       [](HandServer& s) {
         s.say("-ERR go away\r\n");
         for (const char* command : {"CAPA\r\n", "USER bob\r\n"}) {
           EXPECT_EQ(s.hear(), command);
           s.say("-ERR go away\r\n");
         }
       },
       0, "no such user: bob"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t cell = add(server_.mailbox(), kErrors);
    tvx::testing::ProgramThread<std::string> mail([&] { return check(cell); });
    ASSERT_TRUE(server_.take());
    // The server's bytes are written while the cell reads them (a megabyte fills the socket).
    std::thread act([&] { c.act(server_); });
    act.join();
    settle();
    if (c.limit_ms > 0) {
      clock_->advance_ms(c.limit_ms - 1);
      settle();
      EXPECT_FALSE(mail.done());
      clock_->advance_ms(1);
    }
    EXPECT_EQ(mail.result(), c.text);
    server_.hang_up();
  }
}

TEST_F(HostileServerTest, AReplyTrickledByteByByteHasThirtySecondsInAll) {
  const size_t cell = add(server_.mailbox(), kErrors);
  tvx::testing::ProgramThread<std::string> mail([&] { return check(cell); });
  ASSERT_TRUE(server_.take());
  const std::string greeting = "+OK " + std::string(60, '.') + "\r\n";
  for (size_t i = 0; i < 29; ++i) {
    server_.say(greeting.substr(i, 1));
    settle();
    clock_->advance_ms(1000);
    settle();
  }
  EXPECT_FALSE(mail.done());
  server_.say(greeting.substr(29, 1));
  clock_->advance_ms(1000);
  EXPECT_EQ(mail.result(), "can't reach 127.0.0.1");
}

// The bar with a clock, a mailbox on a silent server and one on a server that answers.
TEST_F(BarTest, ASilentMailServerHoldsNeitherTheBarNorTheNextMailbox) {
  HandServer silent;
  HandServer good;
  const std::string mail_cell = "pop3peek,white,M,,empty,1," + std::to_string(CELL_ENABLED | kErrors);
  start(piper() + cells({"clock,white,C,,,1,136", mail_cell + "\ndata001=" + silent.mailbox(),
                         mail_cell + "\ndata002=" + good.mailbox()}));
  tick();
  ASSERT_TRUE(silent.take());
  std::string shown = m_.cells[0].text;
  for (int second = 1; second < 30; ++second) {
    tick();
    EXPECT_NE(m_.cells[0].text, shown) << "the clock stopped at second " << second;
    shown = m_.cells[0].text;
  }
  EXPECT_STREQ(m_.cells[2].text, "");  // not served yet: the mail thread still waits
  tick();
  EXPECT_STREQ(m_.cells[1].text, "can't reach 127.0.0.1");
  // The next mailbox is served right after, in real time.
  ASSERT_TRUE(good.take());
  good.say("+OK\r\n");
  for (const char* reply : {"-ERR\r\n", "+OK\r\n", "+OK\r\n", "+OK 4 99\r\n"}) {
    good.hear();
    good.say(reply);
  }
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::string(m_.cells[2].text) != "4" && std::chrono::steady_clock::now() < limit) settle();
  EXPECT_STREQ(m_.cells[2].text, "4");
}

TEST_F(BarTest, ClosingTheBarDoesNotWaitForASilentMailServer) {
  HandServer silent;
  start(piper() + cells({"pop3peek,white,M,,,1,8\ndata000=" + silent.mailbox()}));
  tick();
  ASSERT_TRUE(silent.take());
  close();  // no virtual time passes: the check gives up at once
  EXPECT_EQ(m_.frame, NULLHANDLE);
}

}  // namespace
}  // namespace tvx::pipe::test
