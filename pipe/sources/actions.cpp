// Cell actions: splitting the template, starting the program, reaping it.
#include "pipe/sources/actions.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <mutex>

extern char** environ;

namespace tvx::pipe {

namespace {

// The action programs started and not yet reaped. Started and reaped on the main thread;
// the lock keeps tests that start from other threads sound.
struct Children {
  std::mutex lock;
  std::vector<pid_t> pids;
};

Children& children() {
  static Children* c = new Children;
  return *c;
}

void replace_all(std::string& argument, const std::string& text) {
  for (size_t at = argument.find("%s"); at != std::string::npos; at = argument.find("%s", at + text.size())) {
    argument.replace(at, 2, text);
  }
}

// The child starts clean: no blocked signals, and the ignored ones (SIGPIPE in tests) back
// to their defaults.
struct SpawnAttributes {
  posix_spawnattr_t attr;
  SpawnAttributes() {
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attr); }
};

}  // namespace

std::vector<std::string> split_action(const char* command_line, const char* text) {
  std::vector<std::string> args;
  if (command_line == nullptr) return args;
  std::string current;
  bool quoted = false, in_argument = false;
  for (const char* p = command_line; *p != '\0'; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c == '"') {
      quoted = !quoted;
      in_argument = true;
    } else if (c > 32) {
      current += static_cast<char>(c);
      in_argument = true;
    } else if (quoted) {
      current += ' ';
    } else if (in_argument) {
      args.push_back(std::move(current));
      current.clear();
      in_argument = false;
      if (args.size() == kMaxActionArguments) break;
    }
  }
  if (in_argument && args.size() < kMaxActionArguments) args.push_back(std::move(current));
  const std::string value = text ? text : "";
  for (std::string& a : args) replace_all(a, value);
  return args;
}

pid_t run_action(const char* command_line, const char* text) {
  std::vector<std::string> args = split_action(command_line, text);
  if (args.empty() || args[0].empty()) return 0;
  if (reap_actions() >= kMaxRunningActions) return 0;
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  static const SpawnAttributes attributes;
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, &attributes.attr, argv.data(), environ) != 0) return 0;
  Children& c = children();
  std::lock_guard lock(c.lock);
  c.pids.push_back(pid);
  return pid;
}

void start_action(const char* command_line, const char* text) { run_action(command_line, text); }

size_t reap_actions() {
  Children& c = children();
  std::lock_guard lock(c.lock);
  std::erase_if(c.pids, [](pid_t pid) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    return r == pid || (r < 0 && errno == ECHILD);  // ended, or reaped by someone else
  });
  return c.pids.size();
}

}  // namespace tvx::pipe
