// TLS sessions with OpenSSL over a BIO of our own whose reads and writes are the RECV and
// SEND the caller gave; one client context for the whole program, made again when the
// trusted certificates change.
#include "platform/dos/tls.h"

#include <arpa/inet.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <mutex>
#include <string>

namespace tvx::dos {

struct TlsSession::State {
  ~State() {
    if (ssl) SSL_free(ssl);  // frees the BIO too
  }
  int socket = -1;
  PFN_SEND send = nullptr;
  PFN_RECV recv = nullptr;
  SSL* ssl = nullptr;
  bool broken = false;  // a failed or timed-out transfer: no orderly close is tried
};

namespace {

struct Trust {
  std::mutex mutex;
  std::string file;  // empty: the system's certificates
  SSL_CTX* context = nullptr;
};

Trust& trust() {
  static auto* t = new Trust;
  return *t;
}

// The client context with a reference for the caller; null when none can be made.
SSL_CTX* client_context() {
  Trust& t = trust();
  std::lock_guard lock(t.mutex);
  if (!t.context) {
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    if (!context) return nullptr;
    SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
    SSL_CTX_set_options(context, SSL_OP_IGNORE_UNEXPECTED_EOF);
    const int loaded = t.file.empty() ? SSL_CTX_set_default_verify_paths(context)
                                      : SSL_CTX_load_verify_locations(context, t.file.c_str(), nullptr);
    if (loaded != 1) {
      SSL_CTX_free(context);
      return nullptr;
    }
    t.context = context;
  }
  SSL_CTX_up_ref(t.context);
  return t.context;
}

TlsSession::State* state_of(BIO* bio) { return static_cast<TlsSession::State*>(BIO_get_data(bio)); }

// The transfers block (with the sockets' time-outs), so no call asks to be retried.
int bio_write(BIO* bio, const char* data, int size) {
  BIO_clear_retry_flags(bio);
  TlsSession::State* s = state_of(bio);
  const int n = s->send(s->socket, data, size, 0);
  if (n > 0) return n;
  s->broken = true;
  return -1;
}

int bio_read(BIO* bio, char* data, int size) {
  BIO_clear_retry_flags(bio);
  TlsSession::State* s = state_of(bio);
  const int n = s->recv(s->socket, data, size, 0);
  if (n < 0) s->broken = true;
  return n < 0 ? -1 : n;
}

long bio_ctrl(BIO*, int command, long, void*) { return command == BIO_CTRL_FLUSH ? 1 : 0; }

BIO_METHOD* socket_entry_method() {
  static BIO_METHOD* method = [] {
    BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "socket entry points");
    if (m) {
      BIO_meth_set_write(m, bio_write);
      BIO_meth_set_read(m, bio_read);
      BIO_meth_set_ctrl(m, bio_ctrl);
    }
    return m;
  }();
  return method;
}

void say(char* reason, size_t size, const char* text, const char* detail = nullptr) {
  if (reason && size > 0) std::snprintf(reason, size, detail ? "%s: %s" : "%s", text, detail);
}

// Why the handshake failed, in one line.
void explain_failure(const TlsSession::State& s, char* reason, size_t size) {
  const long verified = SSL_get_verify_result(s.ssl);
  if (verified != X509_V_OK) {
    say(reason, size, "certificate verify failed", X509_verify_cert_error_string(verified));
  } else if (const unsigned long error = ERR_peek_last_error(); error != 0 && ERR_reason_error_string(error)) {
    say(reason, size, "TLS handshake failed", ERR_reason_error_string(error));
  } else {
    say(reason, size, "TLS handshake failed", s.broken ? "no answer from the server" : "the server closed the connection");
  }
}

}  // namespace

TlsSession::TlsSession(std::unique_ptr<State> state) : state_(std::move(state)) {}

TlsSession::~TlsSession() {
  if (!state_->broken) SSL_shutdown(state_->ssl);  // sends our close; the reply is not awaited
}

std::unique_ptr<TlsSession> TlsSession::connect(int socket, const char* host, PFN_SEND send, PFN_RECV recv,
                                                char* reason, size_t reason_size) {
  ERR_clear_error();
  BIO_METHOD* method = socket_entry_method();
  SSL_CTX* context = client_context();
  if (!method || !context || !host || !send || !recv) {
    if (context) SSL_CTX_free(context);
    // Without the library its error text says so; with it, the certificates were the reason.
    const char* why = ERR_reason_error_string(ERR_peek_last_error());
    say(reason, reason_size, "TLS is not available", why ? why : "no trusted certificates");
    return nullptr;
  }
  auto state = std::make_unique<State>();
  state->socket = socket;
  state->send = send;
  state->recv = recv;
  state->ssl = SSL_new(context);
  SSL_CTX_free(context);  // the session holds its own reference
  BIO* bio = state->ssl ? BIO_new(method) : nullptr;
  if (!bio) {
    say(reason, reason_size, "TLS is not available", "out of memory");
    return nullptr;
  }
  BIO_set_data(bio, state.get());
  BIO_set_init(bio, 1);
  SSL_set_bio(state->ssl, bio, bio);

  in_addr dotted{};
  if (inet_pton(AF_INET, host, &dotted) == 1) {
    X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(state->ssl), host);
  } else {
    SSL_set_tlsext_host_name(state->ssl, host);
    SSL_set_hostflags(state->ssl, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    SSL_set1_host(state->ssl, host);
  }
  if (SSL_connect(state->ssl) != 1) {
    explain_failure(*state, reason, reason_size);
    state->broken = true;
    return nullptr;
  }
  return std::unique_ptr<TlsSession>(new TlsSession(std::move(state)));
}

int TlsSession::send(const char* buffer, int size) {
  if (size <= 0) return size == 0 ? 0 : -1;
  ERR_clear_error();
  const int n = SSL_write(state_->ssl, buffer, size);
  if (n > 0) return n;
  state_->broken = true;
  return -1;
}

int TlsSession::recv(char* buffer, int size) {
  if (size <= 0) return size == 0 ? 0 : -1;
  ERR_clear_error();
  const int n = SSL_read(state_->ssl, buffer, size);
  if (n > 0) return n;
  if (SSL_get_error(state_->ssl, n) == SSL_ERROR_ZERO_RETURN) return 0;
  state_->broken = true;
  return -1;
}

void tls_trust_file(const char* pem_path) {
  Trust& t = trust();
  std::lock_guard lock(t.mutex);
  t.file = pem_path ? pem_path : "";
  if (t.context) SSL_CTX_free(t.context);  // sessions keep theirs
  t.context = nullptr;
}

}  // namespace tvx::dos
