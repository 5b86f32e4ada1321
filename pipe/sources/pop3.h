// One check of a POP3 mailbox, as the mail thread runs it: the conversation (greeting, an
// upgrade to TLS when the server offers it, USER, PASS, STAT, QUIT) over a MailLink, the
// cell text it leaves, the trace in the cell's log. mail_check.cpp puts a socket of the
// socket entry points under it; tests put scripted servers there.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pipe/core/cell.h"
#include "pipe/core/settings.h"
#include "pipe/sources/country.h"
#include "pipe/sources/mailbox.h"

namespace tvx::pipe {

constexpr ULONG kReplyLimitMs = 30000;  // a reply (or a TLS handshake) must be in by then
constexpr size_t kReplySize = 128;      // the conversation buffer: replies keep 127 bytes

// Where the conversation's bytes go. Transfers block until done, the peer closes, or the
// deadline passes.
class MailLink {
 public:
  virtual ~MailLink() = default;
  // Bytes sent; 0 or less is a failure.
  virtual int send(const char* data, int size) = 0;
  // Bytes received, 0 when the peer closed, -1 on a failure or once the deadline passed.
  virtual int recv(char* buffer, int size) = 0;
  // Every transfer from now on ends by this platform uptime (ms) at the latest.
  virtual void set_deadline(uint64_t uptime_ms) = 0;
  // Continues over TLS with the server named host; false, with the reason, when the
  // handshake or the server's certificate fails.
  virtual bool start_tls(const char* host, char* reason, size_t reason_size) = 0;
};

struct MailOptions {
  LONG implicit_tls_port = 995;  // a mailbox on this port speaks TLS from the first byte
};

// One check: the cell's settings, its log (time-stamped in the country's form), the shared
// texts, the mailbox, and the text the cell is to show (empty on entry).
struct MailCheck {
  const CELLCONFIG& cell;
  CellLog& log;
  CountryQuery country;
  const SourceTexts& texts;
  const Mailbox& box;
  MailOptions options;
  char (&text)[kTextSize];
};

// The conversation on a link whose socket is connected (connected false: the connection
// failed, and only the closing steps run). Ends with QUIT sent; closing is the caller's.
void converse(MailCheck& check, MailLink& link, bool connected);

// A failure of the check: the error text with its argument when the cell shows errors.
void fail_check(MailCheck& check, int error, const char* argument);

}  // namespace tvx::pipe
