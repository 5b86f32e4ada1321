// A real POP3 server for the mail tests: Dovecot started unprivileged on free loopback ports
// with a passwd-file user database and Maildirs of messages of known sizes, in a folder of
// its own. With TLS, the fixture makes its own certificate authority and a server
// certificate for "localhost", and the platform trusts that authority while it lives.
// Root (as CI runs) cannot be the login user: then Dovecot's own system users serve.
#pragma once

#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/dos/tls.h"
#include "pipe/tests/support.h"

namespace tvx::pipe::test {

// One mailbox on the server: the login name, the password, and the exact size in bytes of each
// message it holds. An empty list gives an empty Maildir.
struct MailUser {
  std::string name;
  std::string password;
  std::vector<size_t> message_bytes;
};

// The constructor does all the setup in one fixed order and stops at the first failure, leaving
// ok_ false and the reason in why_not_. The destructor removes the TLS trust and stops the server
// process. It cannot be copied because it owns the child process and the folder.
class Dovecot {
 public:
  // Starts the server; ok() says whether it came up, why_not() why not.
  Dovecot(const std::vector<MailUser>& users, bool tls) {
    // The binary is looked for first, so a missing package fails before anything is written.
    const std::string binary = find_binary();
    if (binary.empty()) {
      fail("no dovecot binary (Debian package dovecot-pop3d)");
      return;
    }
    // Under root, the mail files and the worker processes belong to the system user "dovecot"
    // instead of the test's own user.
    const bool root = geteuid() == 0;
    chmod(folder_.path("").c_str(), 0755);  // Dovecot's own users must reach the files
    const std::string mail_user = root ? "dovecot" : user_name();
    // This user's uid and gid become the owner of the mail files and the static userdb uid/gid. A
    // null result means the user does not exist here.
    const passwd* owner = getpwnam(mail_user.c_str());
    if (owner == nullptr) {
      fail("no user " + mail_user);
      return;
    }

    // Each user adds a passwd-file line such as "tester:{PLAIN}Sesame-42", which Dovecot reads as
    // a clear-text password.
    std::string passwd_file;
    for (const MailUser& u : users) {
      passwd_file += u.name + ":{PLAIN}" + u.password + "\n";
      const std::string box = folder_.path("mail/" + u.name + "/Maildir");
      for (const char* sub : {"/cur", "/new", "/tmp"}) std::filesystem::create_directories(box + sub);
      // Message i goes into new/ as file 1000+i plus ".tvx". Tester's three messages become
      // 1000.tvx to 1002.tvx.
      for (size_t i = 0; i < u.message_bytes.size(); ++i) {
        folder_.write("mail/" + u.name + "/Maildir/new/" + std::to_string(1000 + i) + ".tvx", message(i, u.message_bytes[i]),
                      0644);
      }
    }
    folder_.write("passwd", passwd_file, 0644);
    // Files written by a root test process belong to root, so the whole mail tree is handed to the
    // mail user. The chown results are ignored.
    if (root) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_.path("mail"))) {
        [[maybe_unused]] const int rc = chown(entry.path().c_str(), owner->pw_uid, owner->pw_gid);
      }
    }
    // The certificate files must exist before the server starts, because it reads them through the
    // ssl_cert and ssl_key lines.
    if (tls && !make_certificates()) {
      fail("openssl could not make the test certificates");
      return;
    }

    // The ports are picked before configuration(), which writes them into the listener blocks.
    pop3_port_ = free_port();
    pop3s_port_ = free_port();
    const std::string config = configuration(root, mail_user, *owner, tls);
    folder_.write("dovecot.conf", config, 0644);
    const std::string conf_path = folder_.path("dovecot.conf");
    // "-F" keeps Dovecot in the foreground, so pid_ is the server itself and the destructor's
    // SIGTERM and waitpid reach it.
    const char* argv[] = {binary.c_str(), "-F", "-c", conf_path.c_str(), nullptr};
    if (posix_spawn(&pid_, binary.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
      pid_ = -1;
      {
      fail("dovecot could not be started");
      return;
    }
    }
    // Readiness means the clear port accepts a connection. On failure, Dovecot's own log is
    // attached to the reason.
    if (!wait_until_listening()) {
      fail("dovecot did not come up; its log:\n" + read_file(folder_.path("dovecot.log")));
      return;
    }
    // ok_ is set last, and the destructor clears the trust whenever ok_ is set, with or without
    // TLS.
    if (tls) tvx::dos::tls_trust_file(folder_.path("ca.pem").c_str());
    ok_ = true;
  }
  // The blocking waitpid reaps the server before the members, folder_ included, are destroyed
  // after this body.
  ~Dovecot() {
    if (ok_) tvx::dos::tls_trust_file(nullptr);
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
  }
  Dovecot(const Dovecot&) = delete;
  Dovecot& operator=(const Dovecot&) = delete;

  bool ok() const { return ok_; }
  const std::string& why_not() const { return why_not_; }
  int pop3_port() const { return pop3_port_; }    // clear text (STLS offered with TLS)
  int pop3s_port() const { return pop3s_port_; }  // TLS from the first byte (with TLS)
  // The file is read again on each call, so it shows whatever the server has written so far.
  std::string log() const { return read_file(folder_.path("dovecot.log")); }

 private:
  // Only the reason is stored. Each caller returns right after, so ok_ stays false.
  void fail(const std::string& why) { why_not_ = why; }

  // Returns the first of the two paths that is executable, or "" when neither is.
  static std::string find_binary() {
    for (const char* path : {"/usr/sbin/dovecot", "/usr/local/sbin/dovecot"}) {
      if (access(path, X_OK) == 0) return path;
    }
    return "";
  }
  // The effective user's login name, or "" when it has no passwd entry.
  static std::string user_name() {
    const passwd* me = getpwuid(geteuid());
    return me ? me->pw_name : "";
  }
  // A message of exactly `bytes` bytes, CRLF line ends (so the server's size is the file's).
  static std::string message(size_t index, size_t bytes) {
    std::string m = "From: tester@localhost\r\nSubject: message " + std::to_string(index) + "\r\n\r\n";
    while (bytes - m.size() > 75) m += std::string(70, 'x') + "\r\n";
    // Header plus 72-byte 'x' lines, then one 'y' line fills the rest. For message 0 of 1000
    // bytes: the header is 46 bytes, 13 lines bring it to 982, and a line of 16 'y' plus CRLF
    // makes 1000.
    m += std::string(bytes - m.size() - 2, 'y') + "\r\n";  // sizes from 100 bytes on
    return m;
  }
  // Binding port 0 on loopback lets the kernel choose a free port. getsockname reads that number
  // back, and the socket is closed before it is returned.
  static int free_port() {
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    close(s);
    return ntohs(a.sin_port);
  }

  bool make_certificates() {
    const std::string d = folder_.path("");
    folder_.write("server.ext", "subjectAltName=DNS:localhost\nextendedKeyUsage=serverAuth\n", 0644);
    const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    const std::string script =
        "cd '" + d + "' && openssl req -x509" + ec +
        " -keyout ca.key -out ca.pem -days 2 -subj '/CN=Tavix test authority'"
        " -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign"
        " && openssl req" + ec + " -keyout server.key -out server.csr -subj /CN=localhost"
        " && openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2"
        " -extfile server.ext -out server.pem && chmod 644 server.key > /dev/null 2>&1";
    return std::system(("(" + script + ") > '" + d + "/openssl.log' 2>&1").c_str()) == 0;
  }

  // Every path lies inside the folder, and instance_name carries the process id. The static userdb
  // maps each login to the owner's uid/gid with home mail/<login>, which matches where the
  // constructor wrote the Maildirs. disable_plaintext_auth = no lets USER/PASS work on the clear
  // port. The anvil and pop3-login services get an empty chroot.
  std::string configuration(bool root, const std::string& mail_user, const passwd& owner, bool tls) const {
    const std::string d = folder_.path("");
    std::string c;
    c += "base_dir = " + d + "/run\nstate_dir = " + d + "/run\nlog_path = " + d + "/dovecot.log\n";
    c += "instance_name = tvx-test-" + std::to_string(getpid()) + "\n";
    c += "protocols = pop3\nlisten = 127.0.0.1\ndisable_plaintext_auth = no\nauth_mechanisms = plain\n";
    c += "default_internal_user = " + std::string(root ? "dovecot" : mail_user) + "\n";
    c += "default_internal_group = " + std::string(root ? "dovecot" : getgrgid_name(owner.pw_gid)) + "\n";
    c += "default_login_user = " + std::string(root ? "dovenull" : mail_user) + "\n";
    // first_valid_gid = 0 admits the owner's group even when it is gid 0.
    c += "first_valid_uid = 1\nfirst_valid_gid = 0\nauth_failure_delay = 0\n";
    c += "passdb {\n  driver = passwd-file\n  args = " + d + "/passwd\n}\n";
    c += "userdb {\n  driver = static\n  args = uid=" + std::to_string(owner.pw_uid) + " gid=" + std::to_string(owner.pw_gid) +
         " home=" + d + "/mail/%u\n}\n";
    c += "mail_location = maildir:~/Maildir\n";
    c += "service anvil {\n  chroot =\n}\n";
    c += "service pop3-login {\n  chroot =\n  inet_listener pop3 {\n    port = " + std::to_string(pop3_port_) + "\n  }\n";
    // Port 0 gives the pop3s listener no port when TLS is off.
    c += "  inet_listener pop3s {\n    port = " + std::to_string(tls ? pop3s_port_ : 0) + "\n    ssl = yes\n  }\n}\n";
    if (tls) {
      c += "ssl = yes\nssl_cert = <" + d + "/server.pem\nssl_key = <" + d + "/server.key\n";
    } else {
      c += "ssl = no\n";
    }
    return c;
  }
  // Falls back to the numeric gid when the group has no name entry.
  static std::string getgrgid_name(gid_t gid) {
    const group* g = getgrgid(gid);
    return g ? g->gr_name : std::to_string(gid);
  }

  // Polls every 10 ms for up to 20 s. A server that has already exited is reaped here and pid_ is
  // reset, so the destructor neither kills nor waits on it.
  bool wait_until_listening() {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < limit) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {  // it ended
        pid_ = -1;
        return false;
      }
      const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_port = htons(static_cast<uint16_t>(pop3_port_));
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      const bool up = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
      close(s);
      if (up) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  // Holds every file the server uses: configuration, passwd, mail, certificates and log.
  TempFolder folder_;
  // -1 means there is no process to stop.
  pid_t pid_ = -1;
  int pop3_port_ = 0;
  int pop3s_port_ = 0;
  bool ok_ = false;
  std::string why_not_;
};

}  // namespace tvx::pipe::test
