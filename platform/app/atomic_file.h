// Saving a configuration file whole without ever leaving it half-written and without
// breaking what the user set up around it. The text is gathered in memory; commit() then
// writes it to a temporary file beside the file and renames it over the file, and:
//   - a symbolic link is followed: its target is saved, in the target's folder;
//   - a file with several hard links, or in a folder we may not write, is rewritten in place
//     (the whole text, flushed, then cut to its length), since a rename would split it off;
//   - a file we may not open for writing, or one that has no write permission at all, is
//     left as it is: nothing is written;
//   - the saved file keeps its old owner and group (a save under sudo hands the user's file
//     back to the user) and is readable and writable by its owner only;
//   - only the default configuration folder is made when missing (owner-only), never the
//     folders of a path given on the command line;
//   - temporary files that a killed save left behind are removed by the next save;
//   - a file that the reader refused (one we may not read, or larger than kMaxSettingsBytes),
//     at start-up (refuse_saving_over) or now, is never saved over: its settings were not
//     loaded, so a save would replace them;
//   - a save finds the descriptors it needs even when the program has used up all others
//     (reserve_descriptors_for_saving);
//   - no line is longer than the reader reads (kMaxSettingsLine characters before the line
//     feed): the end of a longer one is cut, as the reader would never see it.
// A failed save leaves the old file untouched and says why on standard error, once.
#pragma once

#include <cstdio>
#include <string>

namespace tvx::app {

// The most characters of a line, before its line feed, that the configuration reader reads.
constexpr size_t kMaxSettingsLine = 254;

class AtomicFile {
 public:
  explicit AtomicFile(const std::string& path);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // The stream to write the text to; null when no memory could be had.
  FILE* stream() const { return stream_; }
  // Puts the text in place; false (old file untouched) on any failure.
  bool commit();

 private:
  std::string path_;
  char* text_ = nullptr;
  size_t size_ = 0;
  FILE* stream_ = nullptr;
};

// Keeps a few descriptors aside from now on, so that a program that has opened all it may
// (a bar of many pipe cells) can still save: each save uses them and takes them back after.
void reserve_descriptors_for_saving();

// The folder of the programs' own configuration files: $XDG_CONFIG_HOME/tavix, else
// ~/.config/tavix. The only folder a save makes.
std::string config_folder();

}  // namespace tvx::app
