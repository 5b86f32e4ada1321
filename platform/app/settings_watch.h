// Edits of a settings file made while the program runs. A thread of its own waits on
// inotify for the file's folder (editors and saves often replace a file by renaming another
// over it) and, whenever the file's text becomes one this process neither read nor wrote
// itself, calls back on that thread. A file that cannot be read then (a folder, a FIFO, one
// too large, one we may not read) is said so on standard error instead: the program keeps
// the settings it runs with.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tvx::app {

class SettingsWatch {
 public:
  // Watches path (the target of a symbolic link); its text now counts as read.
  SettingsWatch(const std::string& path, std::function<void()> on_outside_edit);
  // Stops the thread and waits for it.
  ~SettingsWatch();
  SettingsWatch(const SettingsWatch&) = delete;
  SettingsWatch& operator=(const SettingsWatch&) = delete;

  // False when the folder cannot be watched (no inotify, no such folder).
  bool watching() const;

  struct Thread;

 private:
  std::unique_ptr<Thread> thread_;
};

// Saves tell the watches what they put in a file (before putting it there), so that a watch
// takes that text for the program's own.
void note_own_settings_text(const std::string& path, std::string_view text);

}  // namespace tvx::app
