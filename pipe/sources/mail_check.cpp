// The mail cell's source, run by the mail thread for each requested check: the mailbox's
// address, a socket of the socket entry points, the connection, then the conversation
// (pop3.cpp) over the socket, or over TLS on it.
#include <cstring>
#include <memory>

#include "pipe/sources/pop3.h"
#include "pipe/sources/sources.h"
#include "platform/dos/sockets.h"
#include "platform/dos/tls.h"

namespace tvx::pipe {

namespace {

// The conversation's link over a connected socket, clear or (after start_tls) TLS.
class SocketLink final : public MailLink {
 public:
  SocketLink(const Bindings& b, int socket)
      : socket_(socket),
        send_(b.entry<PFN_SEND>(SEND)),
        recv_(b.entry<PFN_RECV>(RECV)),
        ioctl_(b.entry<PFN_IOCTL>(IOCTL)) {}

  int send(const char* data, int size) override {
    return tls_ ? tls_->send(data, size) : send_(socket_, data, size, 0);
  }
  int recv(char* buffer, int size) override { return tls_ ? tls_->recv(buffer, size) : recv_(socket_, buffer, size, 0); }
  void set_deadline(uint64_t uptime_ms) override {
    ioctl_(socket_, IOCTL_SOCKET_DEADLINE, reinterpret_cast<char*>(&uptime_ms), sizeof uptime_ms);
  }
  bool start_tls(const char* host, char* reason, size_t reason_size) override {
    tls_ = tvx::dos::TlsSession::connect(socket_, host, send_, recv_, reason, reason_size);
    return tls_ != nullptr;
  }
  // Ends TLS (its closing record goes out as QUIT did) before the socket is closed.
  void end_tls() { tls_.reset(); }

 private:
  int socket_;
  PFN_SEND send_;
  PFN_RECV recv_;
  PFN_IOCTL ioctl_;
  std::unique_ptr<tvx::dos::TlsSession> tls_;
};

// The host's address in network order: a dotted address, else the resolver's first one.
bool find_address(const Bindings& b, const char* host, ULONG& address) {
  if (host[0] == '\0') return false;
  address = b.entry<PFN_INET_ADDR>(INET_ADDR)(host);
  if (address != 0xFFFFFFFF) return true;
  const HOSTENTRY* found = b.entry<PFN_GETHOSTBYNAME>(GETHOSTBYNAME)(host);
  if (found == nullptr || found->addresses == nullptr || found->addresses[0] == nullptr) return false;
  std::memcpy(&address, found->addresses[0], sizeof address);
  return true;
}

}  // namespace

void mail_text(SourceCall& call, char (&text)[kTextSize]) {
  const Bindings* b = call.worker.bindings;
  if (b == nullptr || !b->tcpip()) return;
  Mailbox box;
  parse_mailbox(call.cell.config.data, box);
  MailCheck check{call.cell.config, call.work.log, call.worker.country_query, call.texts, box, call.worker.mail, text};

  ULONG address = 0;
  if (!find_address(*b, box.host, address)) return fail_check(check, P3E_UnknownHost, box.host);
  const int socket = b->entry<PFN_SOCKET>(SOCKET)(SO_FAMILY_INET, SO_TYPE_STREAM, 0);
  if (socket == -1) return fail_check(check, P3E_Socket, nullptr);

  SOCKADDR_INET to{};
  to.family = SO_FAMILY_INET;
  to.port = b->entry<PFN_BSWAP>(BSWAP)(static_cast<USHORT>(box.port));
  to.address = address;
  const bool connected = b->entry<PFN_CONNECT>(CONNECT)(socket, &to, sizeof to) == 0;
  {
    SocketLink link(*b, socket);
    converse(check, link, connected);
    link.end_tls();
  }
  b->entry<PFN_SOCLOSE>(SOCLOSE)(socket);
}

}  // namespace tvx::pipe
