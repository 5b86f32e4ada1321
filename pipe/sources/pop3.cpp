// The POP3 conversation of one mailbox check. Replies are read a line at a time: a line
// longer than the conversation buffer keeps its first 127 bytes and the rest is read to the
// line end and dropped, so it is never taken for the next reply; every reply must be in
// within kReplyLimitMs.
#include "pipe/sources/pop3.h"

#include <strings.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pipe/core/numbers.h"
#include "pipe/sources/cell_log.h"
#include "platform/time/clock.h"

namespace tvx::pipe {

namespace {

uint64_t reply_deadline() { return tvx::clock().uptime_ms() + kReplyLimitMs; }

class ReplyReader {
 public:
  explicit ReplyReader(MailLink& link) : link_(link) {}

  // One reply line with its line end, cut to 127 bytes. Returns the bytes kept: 0 when
  // nothing came (the transfer failed, or the line did not end in time); when the peer
  // closed in the middle of a line, what came is the reply.
  size_t read(char (&reply)[kReplySize]) {
    link_.set_deadline(reply_deadline());
    size_t kept = 0;
    for (;;) {
      while (next_ < have_) {
        const char c = buffer_[next_++];
        if (kept < kReplySize - 1) reply[kept++] = c;
        if (c == '\n') {
          reply[kept] = '\0';
          return kept;
        }
      }
      const int n = link_.recv(buffer_, sizeof buffer_);
      next_ = 0;
      have_ = n > 0 ? static_cast<size_t>(n) : 0;
      if (n <= 0) {
        if (n < 0) kept = 0;
        reply[kept] = '\0';
        return kept;
      }
    }
  }
  // Bytes the server sent beyond the last reply read.
  bool unread() const { return next_ < have_; }

 private:
  MailLink& link_;
  char buffer_[512];
  size_t next_ = 0;
  size_t have_ = 0;
};

// "+OK count size" read as decimal numbers; 0 and 0 when the reply holds none.
void read_stat(const char* reply, LONG& count, double& size) {
  count = 0;
  size = 0;
  if (std::strncmp(reply, "+OK", 3) != 0) return;
  char* end = nullptr;
  const long long n = std::strtoll(reply + 3, &end, 10);
  if (end == reply + 3) return;
  count = static_cast<LONG>(n <= 0 ? 0 : n > INT_MAX ? INT_MAX : n);
  const char* rest = end;
  const unsigned long long bytes = std::strtoull(rest, &end, 10);
  if (end != rest && rest[0] != '-') size = static_cast<double>(bytes);
}

// The capability line without its line end, as the server wrote it.
bool is_capability(const char* line, const char* name) {
  const size_t n = std::strlen(name);
  return strncasecmp(line, name, n) == 0 && (line[n] == '\r' || line[n] == '\n' || line[n] == '\0' || line[n] == ' ');
}

bool is_end_of_list(const char* line) { return std::strcmp(line, ".\r\n") == 0 || std::strcmp(line, ".\n") == 0; }

class Conversation {
 public:
  Conversation(MailCheck& check, MailLink& link) : check_(check), link_(link), reader_(link) {}

  void run(bool connected) {
    if (!connected) {
      fail(P3E_CantReach, check_.box.host);
    } else if (greeting() && secure_login() && user() && password()) {
      stat();
    }
    quit();
  }

 private:
  const char* user_name() const { return check_.box.user ? check_.box.user : ""; }
  bool trace() const { return (check_.cell.flags & CELL_OPTION4) && (check_.cell.flags & CELL_LOG); }
  void trace_line(const char* line) {
    if (trace()) write_log_entry(check_.cell, check_.log, check_.texts, check_.country, line, true);
  }
  bool fail(int error, const char* argument) {
    fail_check(check_, error, argument);
    return false;
  }
  // Why TLS failed goes into the cell's log whenever it keeps one, trace or not.
  bool fail_tls(const char* reason) {
    char line[kTextSize * 2];
    std::snprintf(line, sizeof line, "TLS with %s failed: %s", check_.box.host, reason);
    write_log_entry(check_.cell, check_.log, check_.texts, check_.country, line, true);
    return fail(P3E_CantReach, check_.box.host);
  }

  bool send(const char* command, bool logged = true) {
    link_.set_deadline(reply_deadline());
    const int size = static_cast<int>(std::strlen(command));
    if (link_.send(command, size) <= 0) return false;
    if (logged) trace_line(command);
    return true;
  }
  bool receive() {
    if (reader_.read(reply_) == 0) return false;
    trace_line(reply_);
    return true;
  }

  bool tls() {
    char reason[kTextSize] = "";
    link_.set_deadline(reply_deadline());
    if (!link_.start_tls(check_.box.host, reason, sizeof reason)) return fail_tls(reason);
    secure_ = true;
    return true;
  }

  bool greeting() {
    if (check_.box.port == check_.options.implicit_tls_port && !tls()) return false;
    if (!receive()) return fail(P3E_CantReach, check_.box.host);
    return true;  // not examined: even an error reply goes on with USER
  }

  // Without a user name there is nothing to log in with: no USER, no PASS, the user error.
  // Otherwise a server that lists STLS among its capabilities is spoken to over TLS only.
  bool secure_login() {
    if (check_.box.user == nullptr) return fail(P3E_User, "");
    if (secure_) return true;
    if (!send("CAPA\r\n") || !receive()) return fail(P3E_CantReach, check_.box.host);
    bool offered = false;
    if (reply_[0] == '+') {
      for (;;) {
        if (!receive()) return fail(P3E_CantReach, check_.box.host);
        if (is_end_of_list(reply_)) break;
        offered = offered || is_capability(reply_, "STLS");
      }
    }
    if (!offered) return true;
    if (!send("STLS\r\n") || !receive()) return fail(P3E_CantReach, check_.box.host);
    if (reply_[0] != '+') return fail_tls("the server refused STLS");
    // Bytes sent before the handshake would be taken as if they came over TLS.
    if (reader_.unread()) return fail_tls("the server sent more than its STLS reply");
    return tls();
  }

  bool user() {
    std::snprintf(command_, sizeof command_, "USER %s\r\n", user_name());
    if (!send(command_)) return fail(P3E_UserSnd, user_name());
    if (!receive()) return fail(P3E_UserRcv, user_name());
    if (reply_[0] == '-') return fail(P3E_User, user_name());
    return true;
  }

  bool password() {
    std::snprintf(command_, sizeof command_, "PASS %s\r\n", check_.box.password ? check_.box.password : "");
    const bool sent = send(command_, false);  // never logged
    std::memset(command_, 0, sizeof command_);
    if (!sent) return fail(P3E_PasswordSnd, user_name());
    if (!receive()) return fail(P3E_PasswordRcv, user_name());
    if (reply_[0] == '-') return fail(P3E_Password, user_name());
    return true;
  }

  void stat() {
    if (!send("STAT\r\n")) return void(fail(P3E_StatSnd, user_name()));
    if (!receive()) return void(fail(P3E_StatRcv, user_name()));
    if (reply_[0] == '-') return void(fail(P3E_Stat, user_name()));
    if (check_.cell.flags & CELL_OPTION4) {
      std::snprintf(check_.text, sizeof check_.text, "%s", reply_);
      return;
    }
    LONG count = 0;
    double size = 0;
    read_stat(reply_, count, size);
    format_count_and_size(check_.text, sizeof check_.text, count, size, check_.cell.flags, check_.cell.numbers,
                          check_.texts.numbers);
  }

  // Sent as it goes (the reply is not awaited): a server that takes nothing more now does
  // not hold the check.
  void quit() {
    link_.set_deadline(tvx::clock().uptime_ms());
    link_.send("QUIT\r\n", 6);
    trace_line("QUIT\r\n");
  }

  MailCheck& check_;
  MailLink& link_;
  ReplyReader reader_;
  bool secure_ = false;
  char reply_[kReplySize] = {};
  char command_[kReplySize] = {};
};

}  // namespace

void fail_check(MailCheck& check, int error, const char* argument) {
  if (check.cell.flags & CELL_OPTION3) {
    format_error_text(check.text, sizeof check.text, check.texts, error, argument);
  } else {
    check.text[0] = '\0';
  }
}

void converse(MailCheck& check, MailLink& link, bool connected) { Conversation(check, link).run(connected); }

}  // namespace tvx::pipe
