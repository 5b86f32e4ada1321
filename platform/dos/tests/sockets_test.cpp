// The socket entry points: bound by name, a conversation over loopback, waits that end on
// the platform clock, and the interface statistics.
#include "platform/dos/sockets.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/base/activity.h"
#include "platform/dos/modules.h"
#include "platform/dos/tests/service_fixtures.h"
#include "platform/testing/settle.h"

namespace {

using tvx::testing::settle;

// A listening loopback socket of the test's own.
class Listener {
 public:
  Listener() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(fd_, 4);
    socklen_t n = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
    port_ = ntohs(a.sin_port);
  }
  ~Listener() { close(fd_); }
  int accept_one() const { return accept(fd_, nullptr, nullptr); }
  USHORT port() const { return port_; }

 private:
  int fd_ = -1;
  USHORT port_ = 0;
};

SOCKADDR_INET loopback(USHORT port) {
  SOCKADDR_INET a{};
  a.family = SO_FAMILY_INET;
  a.port = tvx::dos::so_bswap(port);
  a.address = tvx::dos::so_inet_addr("127.0.0.1");
  return a;
}

TEST(Sockets, NineEntryPointsAreBoundByName) {
  struct Want {
    const char* module;
    const char* name;
    PFN address;
  };
  const Want wanted[] = {
      {"TCP32DLL.DLL", "INET_ADDR", reinterpret_cast<PFN>(&tvx::dos::so_inet_addr)},
      {"TCP32DLL.DLL", "GETHOSTBYNAME", reinterpret_cast<PFN>(&tvx::dos::so_gethostbyname)},
      {"TCP32DLL.DLL", "BSWAP", reinterpret_cast<PFN>(&tvx::dos::so_bswap)},
      {"SO32DLL.DLL", "SOCKET", reinterpret_cast<PFN>(&tvx::dos::so_socket)},
      {"SO32DLL.DLL", "SOCLOSE", reinterpret_cast<PFN>(&tvx::dos::so_close)},
      {"SO32DLL.DLL", "IOCTL", reinterpret_cast<PFN>(&tvx::dos::so_ioctl)},
      {"SO32DLL.DLL", "CONNECT", reinterpret_cast<PFN>(&tvx::dos::so_connect)},
      {"SO32DLL.DLL", "RECV", reinterpret_cast<PFN>(&tvx::dos::so_recv)},
      {"SO32DLL.DLL", "SEND", reinterpret_cast<PFN>(&tvx::dos::so_send)},
  };
  for (const Want& w : wanted) {
    SCOPED_TRACE(w.name);
    HMODULE module = 0;
    ASSERT_EQ(DosLoadModule(nullptr, 0, w.module, &module), NO_ERROR);
    PFN found = nullptr;
    EXPECT_EQ(DosQueryProcAddr(module, 0, w.name, &found), NO_ERROR);
    EXPECT_EQ(found, w.address);
    DosFreeModule(module);
  }
}

TEST(Sockets, AddressesAndNames) {
  EXPECT_EQ(tvx::dos::so_inet_addr("127.0.0.1"), htonl(0x7F000001));
  EXPECT_EQ(tvx::dos::so_inet_addr("10.1.2.3"), htonl(0x0A010203));
  EXPECT_EQ(tvx::dos::so_inet_addr("mail.example.org"), 0xFFFFFFFFu);
  EXPECT_EQ(tvx::dos::so_inet_addr(""), 0xFFFFFFFFu);
  EXPECT_EQ(tvx::dos::so_bswap(110), htons(110));
  const HOSTENTRY* host = tvx::dos::so_gethostbyname("localhost");
  ASSERT_NE(host, nullptr);
  ASSERT_NE(host->addresses[0], nullptr);
  ULONG address = 0;
  std::memcpy(&address, host->addresses[0], 4);
  EXPECT_EQ(address, htonl(0x7F000001));
  EXPECT_EQ(host->addresses[1], nullptr);
  EXPECT_EQ(tvx::dos::so_socket(1, SO_TYPE_STREAM, 0), -1);
}

TEST(Sockets, AConversationOverLoopback) {
  Listener server;
  const int s = tvx::dos::so_socket(SO_FAMILY_INET, SO_TYPE_STREAM, 0);
  ASSERT_GE(s, 0);
  const SOCKADDR_INET to = loopback(server.port());
  ASSERT_EQ(tvx::dos::so_connect(s, &to, sizeof to), 0);
  const int peer = server.accept_one();
  ASSERT_GE(peer, 0);
  ASSERT_EQ(write(peer, "+OK ready\r\n", 11), 11);
  char buffer[128] = {};
  EXPECT_EQ(tvx::dos::so_recv(s, buffer, 127, 0), 11);
  EXPECT_STREQ(buffer, "+OK ready\r\n");
  EXPECT_EQ(tvx::dos::so_send(s, "STAT\r\n", 6, 0), 6);
  char got[8] = {};
  EXPECT_EQ(read(peer, got, sizeof got), 6);
  close(peer);
  EXPECT_EQ(tvx::dos::so_recv(s, buffer, 127, 0), 0);  // the server closed
  EXPECT_EQ(tvx::dos::so_close(s), 0);
}

TEST(Sockets, ARefusedConnectionFailsAtOnce) {
  USHORT port = 0;
  {
    Listener gone;
    port = gone.port();
  }
  const int s = tvx::dos::so_socket(SO_FAMILY_INET, SO_TYPE_STREAM, 0);
  const SOCKADDR_INET to = loopback(port);
  EXPECT_EQ(tvx::dos::so_connect(s, &to, sizeof to), -1);
  tvx::dos::so_close(s);
}

TEST(Sockets, ASilentServerLetsReceiveTimeOutOnThePlatformClock) {
  tvx::dos::testing::ScopedManualClock clock;
  Listener server;
  const int s = tvx::dos::so_socket(SO_FAMILY_INET, SO_TYPE_STREAM, 0);
  const SOCKADDR_INET to = loopback(server.port());
  ASSERT_EQ(tvx::dos::so_connect(s, &to, sizeof to), 0);
  const int peer = server.accept_one();
  std::atomic<int> result{1};
  std::atomic<bool> started{false};
  std::thread mail([&] {
    tvx::track_this_thread();
    started = true;
    char buffer[128];
    result = tvx::dos::so_recv(s, buffer, 127, 0);
  });
  while (!started) std::this_thread::yield();
  settle();
  clock->advance_ms(SO_IO_TIMEOUT_MS - 1);
  settle();
  EXPECT_EQ(result.load(), 1);  // still waiting
  clock->advance_ms(1);
  mail.join();
  EXPECT_EQ(result.load(), -1);
  close(peer);
  tvx::dos::so_close(s);
}

TEST(Sockets, InterfaceStatisticsFromTheHost) {
  tvx::dos::testing::ScopedHostTree tree;
  std::string text = "Inter-| Receive | Transmit\n face |bytes packets|bytes packets\n";
  text += "    lo: 300 1 0 0 0 0 0 0 400 1 0 0 0 0 0 0\n";
  text += "  eth0: 4294967396 1 0 0 0 0 0 0 7 1 0 0 0 0 0 0\n";
  tree.write("/proc/net/dev", text);
  const int s = tvx::dos::so_socket(SO_FAMILY_INET, SO_TYPE_STREAM, 0);
  std::vector<unsigned char> reply(sizeof(IFSTATS) + 16, 0xAB);
  auto* data = reinterpret_cast<char*>(reply.data());
  EXPECT_EQ(tvx::dos::so_ioctl(s, IOCTL_INTERFACE_STATS, data, sizeof(IFSTATS) - 1), -1);
  EXPECT_EQ(reply[0], 0xAB);
  EXPECT_EQ(tvx::dos::so_ioctl(s, 0x1234, data, sizeof(IFSTATS)), -1);
  ASSERT_EQ(tvx::dos::so_ioctl(s, IOCTL_INTERFACE_STATS, data, sizeof(IFSTATS)), 0);
  auto u32 = [&](size_t at) {
    ULONG v;
    std::memcpy(&v, reply.data() + at, 4);
    return v;
  };
  EXPECT_EQ(reply[0] | reply[1] << 8, 2);
  const size_t eth0 = 2 + 111;
  EXPECT_STREQ(reinterpret_cast<char*>(reply.data() + eth0 + 2), "eth0");
  EXPECT_EQ(u32(eth0 + 67), 100u);  // low 32 bits
  EXPECT_EQ(u32(eth0 + 71), 7u);
  EXPECT_EQ(u32(2 + 67), 300u);
  EXPECT_EQ(reply[2 + 2 * 111 + 2], 0);  // records past the count are cleared
  EXPECT_EQ(reply[sizeof(IFSTATS)], 0xAB);

  for (int i = 0; i < 50; ++i) text += "v" + std::to_string(i) + ": 1 1 0 0 0 0 0 0 1 1 0 0 0 0 0 0\n";
  tree.write("/proc/net/dev", text);
  ASSERT_EQ(tvx::dos::so_ioctl(s, IOCTL_INTERFACE_STATS, data, sizeof(IFSTATS)), 0);
  EXPECT_EQ(reply[0] | reply[1] << 8, IFSTATS_MAX);
  EXPECT_EQ(reply[sizeof(IFSTATS)], 0xAB);
  tvx::dos::so_close(s);
}

}  // namespace
