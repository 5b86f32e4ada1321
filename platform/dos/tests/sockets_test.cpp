// The socket entry points: bound by name, a conversation over loopback, waits that end on
// the platform clock, and the interface statistics.
#include "platform/dos/sockets.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/base/activity.h"
#include "platform/dos/modules.h"
#include "platform/dos/tests/service_fixtures.h"
#include "platform/dos/threads.h"
#include "platform/testing/program_thread.h"
#include "platform/testing/settle.h"

namespace {

using tvx::testing::settle;
using ProgramThread = tvx::testing::ProgramThread<long>;

// A listening loopback socket of the test's own.
class Listener {
 public:
  // Leaving sin_port zero lets the kernel choose a free loopback port. getsockname then reads back
  // the chosen port in network order, and ntohs turns it into the host-order number kept in port_.
  // SOCK_CLOEXEC keeps the descriptor out of any child process.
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
  // Closing the listening descriptor makes its port refuse new connections, which
  // ARefusedConnectionFailsAtOnce relies on.
  ~Listener() { close(fd_); }
  // Waits for a queued connection and returns the server's end of it. The peer's address is not
  // wanted, so both out-parameters are null.
  int accept_one() const { return accept(fd_, nullptr, nullptr); }
  USHORT port() const { return port_; }

 private:
  // Stays -1 only until the constructor stores the new socket.
  int fd_ = -1;
  USHORT port_ = 0;
};

// Builds the entry points' own address record. so_bswap turns the host-order port into the
// record's byte order, as htons would (AddressesAndNames checks that they agree), and so_inet_addr
// gives the loopback address already in network order.
SOCKADDR_INET loopback(USHORT port) {
  SOCKADDR_INET a{};
  a.family = SO_FAMILY_INET;
  a.port = tvx::dos::so_bswap(port);
  a.address = tvx::dos::so_inet_addr("127.0.0.1");
  return a;
}

// A connected pair: the client's socket of the entry points and the server's end.
struct Connection {
  // Members are built in declaration order, so server exists, bound and listening, before client
  // is created and the constructor body connects to it. They are destroyed in reverse order, so
  // the listener closes after the destructor body has closed both ends.
  Listener server;
  // Created through the entry point rather than the host call, so the later so_connect, so_recv
  // and so_send calls apply to it.
  int client = tvx::dos::so_socket(SO_FAMILY_INET, SO_TYPE_STREAM, 0);
  int peer = -1;
  // Connect comes before accept_one. On loopback the kernel completes the handshake into the
  // listen queue, so accept_one finds it waiting. A failed connect is only recorded, not fatal.
  Connection() {
    const SOCKADDR_INET to = loopback(server.port());
    EXPECT_EQ(tvx::dos::so_connect(client, &to, sizeof to), 0);
    peer = server.accept_one();
  }
  // Each end is closed through the layer that opened it: the host close for the server's end,
  // so_close for the client.
  ~Connection() {
    close(peer);
    tvx::dos::so_close(client);
  }
};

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
  // For each expected pair, the module is loaded by name and the entry is looked up by name; it
  // must be the very function address. SCOPED_TRACE puts the entry's name into any failure
  // message.
  for (const Want& w : wanted) {
    SCOPED_TRACE(w.name);
    HMODULE module = 0;
    ASSERT_EQ(DosLoadModule(nullptr, 0, w.module, &module), NO_ERROR);
    PFN found = nullptr;
    // Ordinal 0 asks for the lookup by name.
    EXPECT_EQ(DosQueryProcAddr(module, 0, w.name, &found), NO_ERROR);
    EXPECT_EQ(found, w.address);
    // Freed after its single lookup, so the same module is loaded again for the next entry.
    DosFreeModule(module);
  }
}

// so_inet_addr turns dotted quads into network order. It answers all ones for text that is not a
// dotted address, such as a host name, so all ones also serves as its failure value.
TEST(Sockets, AddressesAndNames) {
  EXPECT_EQ(tvx::dos::so_inet_addr("127.0.0.1"), htonl(0x7F000001));
  EXPECT_EQ(tvx::dos::so_inet_addr("10.1.2.3"), htonl(0x0A010203));
  EXPECT_EQ(tvx::dos::so_inet_addr("mail.example.org"), 0xFFFFFFFFu);
  EXPECT_EQ(tvx::dos::so_inet_addr(""), 0xFFFFFFFFu);
  EXPECT_EQ(tvx::dos::so_bswap(110), htons(110));
  // The host entry holds a list of address pointers ended by a null pointer. For the local name
  // the list holds exactly one four-byte address, read out with memcpy.
  const HOSTENTRY* host = tvx::dos::so_gethostbyname("localhost");
  ASSERT_NE(host, nullptr);
  ASSERT_NE(host->addresses[0], nullptr);
  ULONG address = 0;
  std::memcpy(&address, host->addresses[0], 4);
  EXPECT_EQ(address, htonl(0x7F000001));
  EXPECT_EQ(host->addresses[1], nullptr);
  // Family 1 is refused with -1.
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
  // The server speaks first. Its reply line is exactly 11 bytes.
  ASSERT_EQ(write(peer, "+OK ready\r\n", 11), 11);
  char buffer[128] = {};
  // so_recv returns as soon as some data is there, with the count received rather than the 127
  // asked for. buffer was zero-filled, so the text ends in a terminator for STREQ.
  EXPECT_EQ(tvx::dos::so_recv(s, buffer, 127, 0), 11);
  EXPECT_STREQ(buffer, "+OK ready\r\n");
  EXPECT_EQ(tvx::dos::so_send(s, "STAT\r\n", 6, 0), 6);
  char got[8] = {};
  // got has room for 8 bytes, so reading exactly 6 shows so_send sent the whole command and
  // nothing more.
  EXPECT_EQ(read(peer, got, sizeof got), 6);
  // Closing the server's end makes the next so_recv see end of stream. It reports that as 0, which
  // is distinct from -1 for failure.
  close(peer);
  EXPECT_EQ(tvx::dos::so_recv(s, buffer, 127, 0), 0);  // the server closed
  EXPECT_EQ(tvx::dos::so_close(s), 0);
}

TEST(Sockets, ARefusedConnectionFailsAtOnce) {
  USHORT port = 0;
  {
    // The listener closes at the end of this block. Its port number is known, but nothing listens
    // there, so the loopback connect is refused at once.
    Listener gone;
    port = gone.port();
  }
  const int s = tvx::dos::so_socket(SO_FAMILY_INET, SO_TYPE_STREAM, 0);
  const SOCKADDR_INET to = loopback(port);
  // No manual clock is installed here, so the refusal must come back as -1 by itself rather than
  // through any time-out.
  EXPECT_EQ(tvx::dos::so_connect(s, &to, sizeof to), -1);
  tvx::dos::so_close(s);
}

TEST(Sockets, ASilentServerLetsReceiveTimeOutOnThePlatformClock) {
  // Installing the manual clock first makes so_recv's time-out move only with advance_ms, so the
  // test can stand just short of it.
  tvx::dos::testing::ScopedManualClock clock;
  Listener server;
  const int s = tvx::dos::so_socket(SO_FAMILY_INET, SO_TYPE_STREAM, 0);
  const SOCKADDR_INET to = loopback(server.port());
  ASSERT_EQ(tvx::dos::so_connect(s, &to, sizeof to), 0);
  const int peer = server.accept_one();
  // Starts at 1, a count so_recv cannot return while the peer stays silent. Still reading 1 after
  // the first advance therefore means the call is still blocked.
  std::atomic<int> result{1};
  std::atomic<bool> started{false};
  // started is set only after track_this_thread, so the yield loop below ends once the thread is
  // tracked and before settle() runs.
  std::thread mail([&] {
    tvx::track_this_thread();
    started = true;
    char buffer[128];
    result = tvx::dos::so_recv(s, buffer, 127, 0);
  });
  while (!started) std::this_thread::yield();
  settle();
  // One millisecond short of SO_IO_TIMEOUT_MS the receive must still be waiting. settle() lets it
  // react to the advance before result is read.
  clock->advance_ms(SO_IO_TIMEOUT_MS - 1);
  settle();
  EXPECT_EQ(result.load(), 1);  // still waiting
  // The last millisecond reaches the time-out, so so_recv returns -1 and join ends without another
  // settle.
  clock->advance_ms(1);
  mail.join();
  EXPECT_EQ(result.load(), -1);
  close(peer);
  tvx::dos::so_close(s);
}

TEST(Sockets, InterfaceStatisticsFromTheHost) {
  tvx::dos::testing::ScopedHostTree tree;
  // Two header lines come before the records, as in the host file. After each name come the
  // receive bytes, packets and six more fields, then the transmit bytes, packets and six more.
  std::string text = "Inter-| Receive | Transmit\n face |bytes packets|bytes packets\n";
  text += "    lo: 300 1 0 0 0 0 0 0 400 1 0 0 0 0 0 0\n";
  // 4294967396 is 2^32 + 100, more than 32 bits hold, so the record splits eth0's received bytes
  // into a low word of 100 and a high word of 1.
  text += "  eth0: 4294967396 1 0 0 0 0 0 0 7 1 0 0 0 0 0 0\n";
  tree.write("/proc/net/dev", text);
  const int s = tvx::dos::so_socket(SO_FAMILY_INET, SO_TYPE_STREAM, 0);
  // The 16 bytes past the structure are filled with 0xAB as well, to catch any write beyond
  // sizeof(IFSTATS).
  std::vector<unsigned char> reply(sizeof(IFSTATS) + 16, 0xAB);
  auto* data = reinterpret_cast<char*>(reply.data());
  // A length one byte short is refused with -1 before anything is written, so the first byte keeps
  // its 0xAB.
  EXPECT_EQ(tvx::dos::so_ioctl(s, IOCTL_INTERFACE_STATS, data, sizeof(IFSTATS) - 1), -1);
  EXPECT_EQ(reply[0], 0xAB);
  // An unknown request code is refused even with room enough.
  EXPECT_EQ(tvx::dos::so_ioctl(s, 0x1234, data, sizeof(IFSTATS)), -1);
  ASSERT_EQ(tvx::dos::so_ioctl(s, IOCTL_INTERFACE_STATS, data, sizeof(IFSTATS)), 0);
  auto u32 = [&](size_t at) {
    ULONG v;
    std::memcpy(&v, reply.data() + at, 4);
    return v;
  };
  // The reply opens with a 16-bit little-endian record count, here 2 for lo and eth0. Records are
  // 111 bytes each, so the second starts at 2 + 111.
  EXPECT_EQ(reply[0] | reply[1] << 8, 2);
  const size_t eth0 = 2 + 111;
  // The interface name is a zero-ended string two bytes into its record.
  EXPECT_STREQ(reinterpret_cast<char*>(reply.data() + eth0 + 2), "eth0");
  // Within a record, offsets 67 and 71 hold the low words of received and sent bytes, and 75 and
  // 79 their high words. eth0's 7 sent bytes fit the low word, so that high word is 0.
  EXPECT_EQ(u32(eth0 + 67), 100u);  // low 32 bits
  EXPECT_EQ(u32(eth0 + 71), 7u);
  EXPECT_EQ(u32(eth0 + 75), 1u);  // high 32 bits
  EXPECT_EQ(u32(eth0 + 79), 0u);
  // lo's record starts right after the count, so its 300 received bytes sit at 2 + 67.
  EXPECT_EQ(u32(2 + 67), 300u);
  EXPECT_EQ(reply[2 + 2 * 111 + 2], 0);  // records past the count are cleared
  // The first byte past the structure is left untouched.
  EXPECT_EQ(reply[sizeof(IFSTATS)], 0xAB);

  // Fifty more interfaces make 52 in all. The count then reads IFSTATS_MAX, so records beyond that
  // are dropped rather than written past the structure.
  for (int i = 0; i < 50; ++i) text += "v" + std::to_string(i) + ": 1 1 0 0 0 0 0 0 1 1 0 0 0 0 0 0\n";
  tree.write("/proc/net/dev", text);
  ASSERT_EQ(tvx::dos::so_ioctl(s, IOCTL_INTERFACE_STATS, data, sizeof(IFSTATS)), 0);
  EXPECT_EQ(reply[0] | reply[1] << 8, IFSTATS_MAX);
  EXPECT_EQ(reply[sizeof(IFSTATS)], 0xAB);
  tvx::dos::so_close(s);
}

TEST(Sockets, ASocketDeadlineEndsEveryWaitOnItByThen) {
  tvx::dos::testing::ScopedManualClock clock;
  Connection c;
  // The deadline is an absolute time on the platform clock, not a duration: the current uptime
  // plus 5000 ms.
  uint64_t deadline = clock->uptime_ms() + 5000;
  ASSERT_EQ(tvx::dos::so_ioctl(c.client, IOCTL_SOCKET_DEADLINE, reinterpret_cast<char*>(&deadline), 8), 0);
  // The deadline is an 8-byte value; a 4-byte length is refused with -1.
  EXPECT_EQ(tvx::dos::so_ioctl(c.client, IOCTL_SOCKET_DEADLINE, reinterpret_cast<char*>(&deadline), 4), -1);
  // ProgramThread runs the call on a thread of its own. done() reports whether the call has
  // returned, and result() waits for its value.
  ProgramThread receive([&] {
    char buffer[16];
    return long{tvx::dos::so_recv(c.client, buffer, sizeof buffer, 0)};
  });
  // At 4999 ms the receive is still waiting. The next millisecond reaches the deadline, and the
  // call returns -1.
  clock->advance_ms(4999);
  settle();
  EXPECT_FALSE(receive.done());
  clock->advance_ms(1);
  EXPECT_EQ(receive.result(), -1);
  // Data already there is still taken; a cleared deadline gives the call its own time-out.
  ASSERT_EQ(write(c.peer, "+OK\r\n", 5), 5);
  char buffer[16];
  // Once the deadline has passed, data already queued is still handed over: the 5 bytes come back
  // at once.
  EXPECT_EQ(tvx::dos::so_recv(c.client, buffer, sizeof buffer, 0), 5);
  // Zero clears the deadline, so the next receive falls back to SO_IO_TIMEOUT_MS, counted from
  // when that receive starts.
  deadline = 0;
  ASSERT_EQ(tvx::dos::so_ioctl(c.client, IOCTL_SOCKET_DEADLINE, reinterpret_cast<char*>(&deadline), 8), 0);
  ProgramThread again([&] { return long{tvx::dos::so_recv(c.client, buffer, sizeof buffer, 0)}; });
  // The clock has not moved since the deadline, so the full time-out runs from there. One
  // millisecond short the receive still waits; the last millisecond ends it with -1.
  clock->advance_ms(SO_IO_TIMEOUT_MS - 1);
  settle();
  EXPECT_FALSE(again.done());
  clock->advance_ms(1);
  EXPECT_EQ(again.result(), -1);
}

TEST(Sockets, ConnectGivesUpWhenTheServerNeverAccepts) {
  tvx::dos::testing::ScopedManualClock clock;
  // A listener whose queue is full drops further connection requests unanswered.
  const int full = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(full, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  // A backlog of 0 keeps the accept queue as short as the kernel allows, so a few connections fill
  // it.
  ASSERT_EQ(listen(full, 0), 0);
  socklen_t n = sizeof a;
  getsockname(full, reinterpret_cast<sockaddr*>(&a), &n);
  std::vector<int> queued;
  const SOCKADDR_INET to = loopback(ntohs(a.sin_port));
  int waiting = -1;
  // Non-blocking connects are made one at a time, at most eight, until one stays unanswered for
  // 100 ms. Every socket is kept in queued so the queue stays full.
  for (int i = 0; i < 8 && waiting < 0; ++i) {
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in b{};
    b.sin_family = AF_INET;
    b.sin_port = a.sin_port;
    b.sin_addr = a.sin_addr;
    connect(s, reinterpret_cast<sockaddr*>(&b), sizeof b);
    queued.push_back(s);
    pollfd p{s, POLLOUT, 0};
    if (poll(&p, 1, 100) == 0) waiting = s;  // this one was not answered: the queue is full
  }
  ASSERT_GE(waiting, 0) << "the listen queue never filled";
  const int s = tvx::dos::so_socket(SO_FAMILY_INET, SO_TYPE_STREAM, 0);
  // The entry-point connect targets the same full listener. It gets no answer, so it can end only
  // through its own time-out on the manual clock.
  ProgramThread attempt([&] { return long{tvx::dos::so_connect(s, &to, sizeof to)}; });
  clock->advance_ms(SO_CONNECT_TIMEOUT_MS - 1);
  settle();
  EXPECT_FALSE(attempt.done());
  clock->advance_ms(1);
  EXPECT_EQ(attempt.result(), -1);
  // The time-out's value is pinned as well as its effect.
  EXPECT_EQ(SO_CONNECT_TIMEOUT_MS, 10000u);
  tvx::dos::so_close(s);
  // The queued sockets and the listener close only after so_connect has given up, so the queue
  // stays full throughout.
  for (int q : queued) close(q);
  close(full);
}

// A resolver the test answers for: blocks until released, then knows one name.
struct HeldResolver {
  // Every lookup is blocked until release() opens the gate. After that only the one test name
  // resolves, to a fixed address in network order, and any other name fails. Nothing shown here
  // resets open, so the gate stays open.
  static bool resolve(const char* host, ULONG* address) {
    std::unique_lock lock(mutex);
    released.wait(lock, [] { return open; });
    if (std::strcmp(host, "mail.tavix.test") != 0) return false;
    *address = htonl(0x0A000001);
    return true;
  }
  // open is set under the lock before notifying, so a waiter checking the predicate cannot miss
  // the change. notify_all wakes every held lookup, including the one already abandoned.
  static void release() {
    {
      std::lock_guard lock(mutex);
      open = true;
    }
    released.notify_all();
  }
  // Static inline members make one gate shared by every lookup that goes through this resolver.
  static inline std::mutex mutex;
  static inline std::condition_variable released;
  static inline bool open = false;
};

TEST(Sockets, AHostLookupIsGivenUpAfterItsTimeOut) {
  tvx::dos::testing::ScopedManualClock clock;
  // set_host_resolver returns the resolver it replaced, which is put back at the end so later
  // tests resolve as before.
  const tvx::dos::HostResolver previous = tvx::dos::set_host_resolver(HeldResolver::resolve);
  // The lookup runs on its own thread because it blocks inside the held resolver. Its result is 1
  // if a host entry came back and 0 if not.
  ProgramThread lookup([] { return long{tvx::dos::so_gethostbyname("mail.tavix.test") != nullptr}; });
  clock->advance_ms(SO_LOOKUP_TIMEOUT_MS - 1);
  settle();
  EXPECT_FALSE(lookup.done());
  // Reaching SO_LOOKUP_TIMEOUT_MS makes so_gethostbyname return null, although the resolver itself
  // has not returned.
  clock->advance_ms(1);
  EXPECT_EQ(lookup.result(), 0);
  HeldResolver::release();  // the abandoned lookup finishes on its own

  // With the gate open, a new lookup goes through to the resolver and gets its answer. A name the
  // resolver does not know gives null.
  const HOSTENTRY* host = tvx::dos::so_gethostbyname("mail.tavix.test");
  ASSERT_NE(host, nullptr);
  ULONG address = 0;
  std::memcpy(&address, host->addresses[0], 4);
  EXPECT_EQ(address, htonl(0x0A000001));
  EXPECT_EQ(tvx::dos::so_gethostbyname("other.tavix.test"), nullptr);
  tvx::dos::set_host_resolver(previous);
}

TEST(Sockets, AnInterruptedThreadLeavesItsWaitAtOnce) {
  tvx::dos::testing::ScopedManualClock clock;
  Connection c;
  // The thread returns 1 only if the interrupted receive fails and the send that follows on the
  // same thread fails too.
  ProgramThread receive([&] {
    char buffer[16];
    const int first = tvx::dos::so_recv(c.client, buffer, sizeof buffer, 0);
    const int again = tvx::dos::so_send(c.client, "QUIT\r\n", 6, 0);
    return long{first == -1 && again == -1};
  });
  EXPECT_FALSE(receive.done());
  // Interrupting the ProgramThread's tid ends the blocked receive at once, although the manual
  // clock never moves.
  tvx::dos::so_interrupt_thread(receive.tid());
  EXPECT_EQ(receive.result(), 1);  // without the clock moving
}

}  // namespace
