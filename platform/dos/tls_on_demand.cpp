// The TLS library is loaded when a mailbox first asks for an encrypted connection, not
// when a program starts: programs and bars without such a mailbox never map it (libssl and
// libcrypto: about 1.7 MiB of resident memory). Every entry point the TLS layer uses is
// defined here under its own name and calls the library's own, looked up once; without
// the library no context can be made and the connection fails with a clear reason.
#include <dlfcn.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include "platform/base/library_entry.h"

namespace {

// libssl; its lookups also find libcrypto's entry points, which it depends on.
void* tls() {
  // Tried once: a failed load is not retried and the handle is never closed. RTLD_LOCAL keeps the
  // library's names out of the global namespace, so they do not clash with the same-named
  // definitions in this file, and RTLD_NOW makes the load fail at once if any of the library's own
  // references cannot be resolved.
  static void* const handle = dlopen("libssl.so.3", RTLD_NOW | RTLD_LOCAL);
  return handle;
}

// The library's own definition of `name`, null when the library or the name is missing.
template <class F>
F* entry(const char* name) {
  return tvx::library_entry<F>(tls(), name);
}

// Returned as the error text by the wrappers for ERR_reason_error_string and
// X509_verify_cert_error_string when the library is missing, so any failure message built from
// them names the missing library.
constexpr const char* kNoLibrary = "the TLS library (libssl.so.3) could not be loaded";

}  // namespace

// OpenSSL's BIO_clear_retry_flags macro expands to this call, so the BIO read and write hooks go
// through it.
void BIO_clear_flags(BIO* b, int flags) {
  // Each wrapper looks its entry up in a function-local static, so the lookup happens on the first
  // call only and C++ makes that first initialisation thread-safe; a null result stays null and
  // every later call takes the fallback.
  static const auto real = entry<decltype(BIO_clear_flags)>("BIO_clear_flags");
  if (real) real(b, flags);
}

void* BIO_get_data(BIO* b) {
  static const auto real = entry<decltype(BIO_get_data)>("BIO_get_data");
  return real ? real(b) : nullptr;
}

int BIO_get_new_index() {
  static const auto real = entry<decltype(BIO_get_new_index)>("BIO_get_new_index");
  // A missing library gives -1, and BIO_meth_new then returns null too, so the BIO method cannot
  // be made.
  return real ? real() : -1;
}

BIO_METHOD* BIO_meth_new(int type, const char* name) {
  static const auto real = entry<decltype(BIO_meth_new)>("BIO_meth_new");
  // The fallbacks are failure values (null, 0, -1) so callers that check results stop at the first
  // step instead of using an object that was never made.
  return real ? real(type, name) : nullptr;
}

int BIO_meth_set_ctrl(BIO_METHOD* method, long (*ctrl)(BIO*, int, long, void*)) {
  static const auto real = entry<decltype(BIO_meth_set_ctrl)>("BIO_meth_set_ctrl");
  return real ? real(method, ctrl) : 0;
}

int BIO_meth_set_read(BIO_METHOD* method, int (*read)(BIO*, char*, int)) {
  static const auto real = entry<decltype(BIO_meth_set_read)>("BIO_meth_set_read");
  return real ? real(method, read) : 0;
}

int BIO_meth_set_write(BIO_METHOD* method, int (*write)(BIO*, const char*, int)) {
  static const auto real = entry<decltype(BIO_meth_set_write)>("BIO_meth_set_write");
  return real ? real(method, write) : 0;
}

BIO* BIO_new(const BIO_METHOD* method) {
  static const auto real = entry<decltype(BIO_new)>("BIO_new");
  return real ? real(method) : nullptr;
}

void BIO_set_data(BIO* b, void* data) {
  static const auto real = entry<decltype(BIO_set_data)>("BIO_set_data");
  if (real) real(b, data);
}

void BIO_set_init(BIO* b, int init) {
  static const auto real = entry<decltype(BIO_set_init)>("BIO_set_init");
  if (real) real(b, init);
}

void ERR_clear_error() {
  static const auto real = entry<decltype(ERR_clear_error)>("ERR_clear_error");
  if (real) real();
}

unsigned long ERR_peek_last_error() {
  static const auto real = entry<decltype(ERR_peek_last_error)>("ERR_peek_last_error");
  return real ? real() : 0;
}

const char* ERR_reason_error_string(unsigned long e) {
  static const auto real = entry<decltype(ERR_reason_error_string)>("ERR_reason_error_string");
  return real ? real(e) : kNoLibrary;
}

// The SSL_CTX_set_min_proto_version macro expands to this call.
long SSL_CTX_ctrl(SSL_CTX* ctx, int cmd, long larg, void* parg) {
  static const auto real = entry<decltype(SSL_CTX_ctrl)>("SSL_CTX_ctrl");
  return real ? real(ctx, cmd, larg, parg) : 0;
}

void SSL_CTX_free(SSL_CTX* ctx) {
  static const auto real = entry<decltype(SSL_CTX_free)>("SSL_CTX_free");
  if (real) real(ctx);
}

int SSL_CTX_load_verify_locations(SSL_CTX* ctx, const char* file, const char* path) {
  static const auto real = entry<decltype(SSL_CTX_load_verify_locations)>("SSL_CTX_load_verify_locations");
  return real ? real(ctx, file, path) : 0;
}

SSL_CTX* SSL_CTX_new(const SSL_METHOD* method) {
  static const auto real = entry<decltype(SSL_CTX_new)>("SSL_CTX_new");
  // Null here makes the client context fail, which is where a missing library first stops a
  // connection.
  return real ? real(method) : nullptr;
}

int SSL_CTX_set_default_verify_paths(SSL_CTX* ctx) {
  static const auto real = entry<decltype(SSL_CTX_set_default_verify_paths)>("SSL_CTX_set_default_verify_paths");
  return real ? real(ctx) : 0;
}

// Returns 0 when missing, meaning no options are set.
uint64_t SSL_CTX_set_options(SSL_CTX* ctx, uint64_t options) {
  static const auto real = entry<decltype(SSL_CTX_set_options)>("SSL_CTX_set_options");
  return real ? real(ctx, options) : 0;
}

void SSL_CTX_set_verify(SSL_CTX* ctx, int mode, SSL_verify_cb callback) {
  static const auto real = entry<decltype(SSL_CTX_set_verify)>("SSL_CTX_set_verify");
  if (real) real(ctx, mode, callback);
}

int SSL_CTX_up_ref(SSL_CTX* ctx) {
  static const auto real = entry<decltype(SSL_CTX_up_ref)>("SSL_CTX_up_ref");
  // Returns 0, failure, when the library is missing.
  return real ? real(ctx) : 0;
}

int SSL_connect(SSL* ssl) {
  static const auto real = entry<decltype(SSL_connect)>("SSL_connect");
  return real ? real(ssl) : -1;
}

// Macros such as SSL_set_tlsext_host_name expand to this call.
long SSL_ctrl(SSL* ssl, int cmd, long larg, void* parg) {
  static const auto real = entry<decltype(SSL_ctrl)>("SSL_ctrl");
  return real ? real(ssl, cmd, larg, parg) : 0;
}

void SSL_free(SSL* ssl) {
  static const auto real = entry<decltype(SSL_free)>("SSL_free");
  if (real) real(ssl);
}

X509_VERIFY_PARAM* SSL_get0_param(SSL* ssl) {
  static const auto real = entry<decltype(SSL_get0_param)>("SSL_get0_param");
  return real ? real(ssl) : nullptr;
}

int SSL_get_error(const SSL* ssl, int ret) {
  static const auto real = entry<decltype(SSL_get_error)>("SSL_get_error");
  // SSL_ERROR_SSL, not SSL_ERROR_ZERO_RETURN, so a failed read is treated as an error and never as
  // an orderly close by the peer.
  return real ? real(ssl, ret) : SSL_ERROR_SSL;
}

long SSL_get_verify_result(const SSL* ssl) {
  static const auto real = entry<decltype(SSL_get_verify_result)>("SSL_get_verify_result");
  // Any code not X509_V_OK, so a failure explained from this result takes the certificate branch,
  // whose text then comes from X509_verify_cert_error_string.
  return real ? real(ssl) : X509_V_ERR_UNSPECIFIED;
}

SSL* SSL_new(SSL_CTX* ctx) {
  static const auto real = entry<decltype(SSL_new)>("SSL_new");
  return real ? real(ctx) : nullptr;
}

int SSL_read(SSL* ssl, void* buffer, int size) {
  static const auto real = entry<decltype(SSL_read)>("SSL_read");
  return real ? real(ssl, buffer, size) : -1;
}

int SSL_set1_host(SSL* ssl, const char* host) {
  static const auto real = entry<decltype(SSL_set1_host)>("SSL_set1_host");
  return real ? real(ssl, host) : 0;
}

void SSL_set_bio(SSL* ssl, BIO* read, BIO* write) {
  static const auto real = entry<decltype(SSL_set_bio)>("SSL_set_bio");
  if (real) real(ssl, read, write);
}

void SSL_set_hostflags(SSL* ssl, unsigned int flags) {
  static const auto real = entry<decltype(SSL_set_hostflags)>("SSL_set_hostflags");
  if (real) real(ssl, flags);
}

int SSL_shutdown(SSL* ssl) {
  static const auto real = entry<decltype(SSL_shutdown)>("SSL_shutdown");
  // -1 is OpenSSL's failure result for a shutdown.
  return real ? real(ssl) : -1;
}

int SSL_write(SSL* ssl, const void* buffer, int size) {
  static const auto real = entry<decltype(SSL_write)>("SSL_write");
  // -1 makes the session's send report that nothing was sent.
  return real ? real(ssl, buffer, size) : -1;
}

const SSL_METHOD* TLS_client_method() {
  static const auto real = entry<decltype(TLS_client_method)>("TLS_client_method");
  // Null reaches SSL_CTX_new, whose wrapper passes it on only when the library is loaded.
  return real ? real() : nullptr;
}

int X509_VERIFY_PARAM_set1_ip_asc(X509_VERIFY_PARAM* param, const char* ip) {
  static const auto real = entry<decltype(X509_VERIFY_PARAM_set1_ip_asc)>("X509_VERIFY_PARAM_set1_ip_asc");
  return real ? real(param, ip) : 0;
}

const char* X509_verify_cert_error_string(long n) {
  static const auto real = entry<decltype(X509_verify_cert_error_string)>("X509_verify_cert_error_string");
  // The fallback message names the library instead of a certificate error.
  return real ? real(n) : kNoLibrary;
}
