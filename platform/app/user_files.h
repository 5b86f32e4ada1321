// Files the user names (a configuration file, a log file, a file dialog's choice) are opened
// without ever blocking: a FIFO or a device at such a path must not hold a program in open()
// or feed it for ever. The descriptor is opened first, with O_NONBLOCK, and only then checked
// with fstat, so nothing can swap the file between the check and the use.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>

namespace tvx::app {

// The largest configuration file a program reads; larger ones are not read at all.
constexpr off_t kMaxSettingsBytes = off_t{8} << 20;

// Why a user's file was not taken, besides the system's own errno values.
constexpr int kNotRegular = -1;  // a FIFO, a device or a socket
constexpr int kTooLarge = -2;    // more than the bytes allowed

// Opens path with flags (O_NONBLOCK and O_CLOEXEC are added) and mode for O_CREAT; keeps the
// descriptor only when it is a regular file (of at most max_bytes when max_bytes >= 0). On
// failure returns -1 and sets *error to the errno value (ENOENT: nothing there, EISDIR: a
// folder), kNotRegular or kTooLarge. The descriptor is left non-blocking, which changes
// nothing for a regular file.
int open_regular(const char* path, int flags, mode_t mode, off_t max_bytes, int* error);

// A stream over open_regular(path, O_RDONLY, ...), or null with *error set.
FILE* open_regular_for_reading(const char* path, off_t max_bytes, int* error);

// A configuration file the reader found but refused (its settings were not loaded): no save
// of this process writes over it, even once it could be read, until the reader has read it
// (an edit from outside loaded again). The reader calls the first two.
void refuse_saving_over(const char* path);
void allow_saving_over(const char* path);
bool saving_over_refused(const std::string& path);

// Words for such an error: "it is a folder", "it is larger than 8 MiB", the system's text.
std::string describe_open_error(int error);

// Every name a program's own messages begin with ("tvx_pipe").
const char* program_name();

// Says line on standard error after the program's name, once: the same text again says
// nothing (failures the user cannot see are told, but not every second).
void say_once(const std::string& line);


}  // namespace tvx::app
