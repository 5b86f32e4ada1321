// The watch's thread; see settings_watch.h. It polls the inotify descriptor and an eventfd
// that the destructor writes. The texts compared are whole files (settings files are small:
// at most kMaxSettingsBytes are read at all).
#include "platform/app/settings_watch.h"

#include <errno.h>
#include <limits.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/app/user_files.h"

namespace tvx::app {
namespace {

// The texts this process last wrote, by the path of the file (links resolved).
struct OwnTexts {
  std::mutex lock;
  std::map<std::string, std::string> by_path;
};
OwnTexts& own_texts() {
  static auto* texts = new OwnTexts;  // kept to the end: a save may come late in the exit
  return *texts;
}

std::string real_path(const std::string& path) {
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved)) return resolved;
  return path;  // not there yet: watch the name as given
}

// The file's whole text; nothing when it is missing, with the reason in *error otherwise.
std::optional<std::string> read_text(const std::string& path, int* error) {
  FILE* in = open_regular_for_reading(path.c_str(), kMaxSettingsBytes, error);
  if (!in) return std::nullopt;
  std::string text;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) text.append(buffer, n);
  std::fclose(in);
  return text;
}

}  // namespace

void note_own_settings_text(const std::string& path, std::string_view text) {
  OwnTexts& own = own_texts();
  std::lock_guard guard(own.lock);
  own.by_path[real_path(path)] = std::string(text);
}

struct SettingsWatch::Thread {
  std::string path, folder, name;
  std::function<void()> on_outside_edit;
  std::string known;  // the text last read or written
  int inotify = -1, stop = -1;
  std::thread thread;

  // The file may have changed: is it a text we have not seen?
  void look() {
    int error = 0;
    const std::optional<std::string> text = read_text(path, &error);
    if (!text) {
      // Gone (an editor between its steps, or removed): nothing to load; a file that is
      // there but cannot be read is told.
      if (error != ENOENT) say_once("the settings file " + path + " changed but " + describe_open_error(error) +
                                    ": the program keeps its settings");
      return;
    }
    {
      OwnTexts& own = own_texts();
      std::lock_guard guard(own.lock);
      const auto ours = own.by_path.find(path);
      if (ours != own.by_path.end() && ours->second == *text) known = *text;
    }
    if (*text == known) return;
    known = *text;
    on_outside_edit();
  }

  void run() {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      pollfd fds[2] = {{inotify, POLLIN, 0}, {stop, POLLIN, 0}};
      if (poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (fds[1].revents) return;
      const ssize_t n = read(inotify, buffer, sizeof buffer);
      if (n <= 0) {
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        return;
      }
      bool ours = false;
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        if (e->len > 0 && name == e->name) ours = true;
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
      if (ours) look();
    }
  }
};

SettingsWatch::SettingsWatch(const std::string& path, std::function<void()> on_outside_edit)
    : thread_(std::make_unique<Thread>()) {
  Thread& t = *thread_;
  t.path = real_path(path);
  const size_t slash = t.path.find_last_of('/');
  t.folder = slash == std::string::npos ? "." : slash == 0 ? "/" : t.path.substr(0, slash);
  t.name = slash == std::string::npos ? t.path : t.path.substr(slash + 1);
  t.on_outside_edit = std::move(on_outside_edit);
  int error = 0;
  t.known = read_text(t.path, &error).value_or("");
  t.inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  t.stop = eventfd(0, EFD_CLOEXEC);
  // Written in place and closed, or another file renamed over it.
  if (t.inotify < 0 || t.stop < 0 ||
      inotify_add_watch(t.inotify, t.folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_ONLYDIR) < 0) {
    if (t.inotify >= 0) close(t.inotify);
    if (t.stop >= 0) close(t.stop);
    t.inotify = t.stop = -1;
    return;
  }
  t.thread = std::thread([&t] { t.run(); });
}

SettingsWatch::~SettingsWatch() {
  Thread& t = *thread_;
  if (t.inotify < 0) return;
  const uint64_t one = 1;
  while (write(t.stop, &one, sizeof one) < 0 && errno == EINTR) {
  }
  t.thread.join();
  close(t.inotify);
  close(t.stop);
}

bool SettingsWatch::watching() const { return thread_->inotify >= 0; }

}  // namespace tvx::app
