// Cell actions: splitting the template, starting the program or keeping it for later,
// collecting it.
#include "pipe/sources/actions.h"

#include <algorithm>
#include <mutex>

#include "platform/dos/programs.h"

namespace tvx::pipe {

namespace {

// An action waiting for room, its arguments made already.
struct Waiting {
  ActionKey key;
  std::vector<std::string> args;
};

// The action programs started and not yet collected, and those waiting. Started and
// collected on the main thread; the lock keeps tests that start from other threads sound.
struct Children {
  std::mutex lock;
  std::vector<PID> pids;
  std::vector<Waiting> waiting;  // oldest first, at most one per key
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

namespace {

// Starts the program of args; its process id, or 0.
PID spawn_locked(Children& c, const std::vector<std::string>& args) {
  std::vector<PCSZ> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  RESULTCODES started{};
  if (DosExecPgm(EXEC_ASYNCRESULT, argv.data(), &started, argv[0]) != NO_ERROR) return 0;
  c.pids.push_back(started.terminate_code);
  return started.terminate_code;
}

// Collects the programs that have ended, then starts waiting ones while there is room.
void collect_locked(Children& c) {
  std::erase_if(c.pids, [](PID pid) {
    const APIRET rc = DosWaitChild(DCWA_PROCESS, DCWW_NOWAIT, nullptr, nullptr, pid);
    return rc == NO_ERROR || rc == ERROR_WAIT_NO_CHILDREN;  // ended, or collected by someone else
  });
  while (!c.waiting.empty() && c.pids.size() < kMaxRunningActions) {
    spawn_locked(c, c.waiting.front().args);  // a program that cannot start is dropped
    c.waiting.erase(c.waiting.begin());
  }
}

std::vector<std::string> action_args(const char* command_line, const char* text) {
  std::vector<std::string> args = split_action(command_line, text);
  if (!args.empty() && args[0].empty()) args.clear();
  return args;
}

}  // namespace

PID run_action(const char* command_line, const char* text) {
  const std::vector<std::string> args = action_args(command_line, text);
  if (args.empty()) return 0;
  Children& c = children();
  std::lock_guard lock(c.lock);
  collect_locked(c);
  if (c.pids.size() >= kMaxRunningActions) return 0;
  return spawn_locked(c, args);
}

bool start_action(ActionKey key, const char* command_line, const char* text) {
  std::vector<std::string> args = action_args(command_line, text);
  if (args.empty()) return false;
  Children& c = children();
  std::lock_guard lock(c.lock);
  collect_locked(c);
  if (c.pids.size() < kMaxRunningActions) {
    spawn_locked(c, args);
    return false;
  }
  for (Waiting& w : c.waiting) {
    if (w.key == key) {
      w.args = std::move(args);
      return true;
    }
  }
  c.waiting.push_back(Waiting{key, std::move(args)});
  return false;
}

size_t reap_actions() {
  Children& c = children();
  std::lock_guard lock(c.lock);
  collect_locked(c);
  return c.pids.size();
}

size_t waiting_actions() {
  Children& c = children();
  std::lock_guard lock(c.lock);
  return c.waiting.size();
}

}  // namespace tvx::pipe
