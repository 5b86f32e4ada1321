// Cell actions: splitting the template, starting the program, collecting it.
#include "pipe/sources/actions.h"

#include <algorithm>
#include <mutex>

#include "platform/dos/programs.h"

namespace tvx::pipe {

namespace {

// The action programs started and not yet collected. Started and collected on the main
// thread; the lock keeps tests that start from other threads sound.
struct Children {
  std::mutex lock;
  std::vector<PID> pids;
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

PID run_action(const char* command_line, const char* text) {
  const std::vector<std::string> args = split_action(command_line, text);
  if (args.empty() || args[0].empty()) return 0;
  if (reap_actions() >= kMaxRunningActions) return 0;
  std::vector<PCSZ> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  RESULTCODES started{};
  if (DosExecPgm(EXEC_ASYNCRESULT, argv.data(), &started, argv[0]) != NO_ERROR) return 0;
  const PID pid = started.terminate_code;
  Children& c = children();
  std::lock_guard lock(c.lock);
  c.pids.push_back(pid);
  return pid;
}

void start_action(const char* command_line, const char* text) { run_action(command_line, text); }

size_t reap_actions() {
  Children& c = children();
  std::lock_guard lock(c.lock);
  std::erase_if(c.pids, [](PID pid) {
    const APIRET rc = DosWaitChild(DCWA_PROCESS, DCWW_NOWAIT, nullptr, nullptr, pid);
    return rc == NO_ERROR || rc == ERROR_WAIT_NO_CHILDREN;  // ended, or collected by someone else
  });
  return c.pids.size();
}

}  // namespace tvx::pipe
