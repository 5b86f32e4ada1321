// Saving a file whole without ever leaving it half-written: the text goes to a temporary
// file in the same folder, which replaces the old file only once it is complete on disk.
// The file is readable and writable by its owner only; missing folders are created 0700.
#pragma once

#include <cstdio>
#include <string>

namespace tvx::app {

class AtomicFile {
 public:
  explicit AtomicFile(const std::string& path);
  ~AtomicFile();  // without commit(), the temporary file is removed and the old file stays
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // The stream to write to; null when the temporary file could not be made.
  FILE* stream() const { return stream_; }
  // Flushes, syncs and renames over the target; false (old file untouched) on any failure.
  bool commit();

 private:
  std::string path_;
  std::string temp_path_;
  FILE* stream_ = nullptr;
};

}  // namespace tvx::app
