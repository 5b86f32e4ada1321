// TLS client sessions over a socket of the socket entry points (sockets.h). The session
// reads and writes through the SEND and RECV it is given, so the sockets' time-outs and
// deadlines bound the handshake and every record as they bound clear text. The server's
// certificate must chain to the system's trusted certificates and name the host the
// caller asked for; nothing falls back to clear text.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/dos/sockets.h"

namespace tvx::dos {

class TlsSession {
 public:
  // Handshakes as a client with host (a DNS name or a dotted address) on a connected
  // socket. Null when the handshake or the check of the certificate fails; reason then
  // says why, in a short line ("certificate verify failed: hostname mismatch").
  static std::unique_ptr<TlsSession> connect(int socket, const char* host, PFN_SEND send, PFN_RECV recv, char* reason,
                                             size_t reason_size);
  // Sends an orderly close when the peer can still take it; the socket stays open.
  ~TlsSession();
  TlsSession(const TlsSession&) = delete;
  TlsSession& operator=(const TlsSession&) = delete;

  // Like SEND and RECV: bytes sent (-1 if none), bytes received (0 once the peer closed,
  // -1 on an error or a time-out).
  int send(const char* buffer, int size);
  int recv(char* buffer, int size);

  struct State;

 private:
  explicit TlsSession(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// The certificates that are trusted: the system's (null) or those of one PEM file (tests,
// which make their own certificate authority). Sessions started afterwards use them.
void tls_trust_file(const char* pem_path);

}  // namespace tvx::dos
