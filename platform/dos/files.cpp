// DosOpen and the calls on any handle: files are host file descriptors, devices are what
// their opener returned (devices.h), pipes come from pipes.cpp.
#include "platform/dos/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/dos/handle_table.h"

namespace tvx::dos {
namespace {

// Maps a host errno to the nearest DOS return code. Any errno not listed, 0 included, becomes
// ERROR_GEN_FAILURE. Only the open, write and seek paths use it; read failures are mapped in
// place.
APIRET from_errno(int error) {
  switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES: case EPERM: case EROFS: case EISDIR: return ERROR_ACCESS_DENIED;
    case EMFILE: case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ENOSPC: return ERROR_WRITE_FAULT;
    case EBADF: return ERROR_INVALID_HANDLE;
    default: return ERROR_GEN_FAILURE;
  }
}

// Owns one host descriptor and closes it in the destructor, when the last shared reference goes.
// close() is not overridden, so DosClose returns NO_ERROR, and a read still running on another
// thread keeps the descriptor open until that read returns.
class FileObject final : public OpenObject {
 public:
  explicit FileObject(int fd) : fd_(fd) {}
  ~FileObject() override { ::close(fd_); }

  APIRET read(void* buffer, ULONG size, ULONG* actual) override {
    ssize_t n;
    // A signal interrupting the read retries it instead of reporting a fault. A return of 0 at end
    // of file gives *actual 0 with NO_ERROR.
    do n = ::read(fd_, buffer, size);
    while (n < 0 && errno == EINTR);
    // EBADF from read means the descriptor is not open for reading, as with a write-only open, so
    // it is reported as access denied.
    if (n < 0) return errno == EBADF ? ERROR_ACCESS_DENIED : ERROR_READ_FAULT;
    *actual = static_cast<ULONG>(n);
    return NO_ERROR;
  }

  // Loops because write may take fewer bytes than asked. Each pass writes only the remainder after
  // the bytes already done.
  APIRET write(const void* buffer, ULONG size, ULONG* actual) override {
    const char* p = static_cast<const char*>(buffer);
    ULONG done = 0;
    while (done < size) {
      const ssize_t n = ::write(fd_, p + done, size - done);
      if (n < 0 && errno == EINTR) continue;
      // On failure *actual holds the bytes already written, for example 4096 of 8192, so the
      // caller knows how far the file got.
      if (n <= 0) {
        *actual = done;
        return errno == EBADF ? ERROR_ACCESS_DENIED : from_errno(errno);
      }
      done += static_cast<ULONG>(n);
    }
    *actual = done;
    return NO_ERROR;
  }

  // Turns the DOS method into an absolute target before one SEEK_SET. FILE_END takes the size from
  // fstat: with a 100-byte file and distance -10 the target is 90, while -200 gives -100 and
  // ERROR_INVALID_PARAMETER. The position is left unchanged whenever an error is returned before
  // the final lseek. position may be null.
  APIRET seek(LONG distance, ULONG method, ULONG* position) override {
    off_t base;
    switch (method) {
      case FILE_BEGIN: base = 0; break;
      case FILE_CURRENT: base = lseek(fd_, 0, SEEK_CUR); break;
      case FILE_END: {
        struct stat s {};
        base = fstat(fd_, &s) == 0 ? s.st_size : -1;
        break;
      }
      default: return ERROR_INVALID_FUNCTION;
    }
    // A base of -1 comes from a failed lseek or fstat.
    if (base < 0) return ERROR_INVALID_HANDLE;
    const off_t target = base + distance;
    if (target < 0) return ERROR_INVALID_PARAMETER;
    // The result must fit the 32-bit ULONG position. Targets above 0xFFFFFFFF are refused rather
    // than truncated.
    if (target > static_cast<off_t>(UINT32_MAX)) return ERROR_NOT_SUPPORTED;
    if (lseek(fd_, target, SEEK_SET) < 0) return from_errno(errno);
    if (position) *position = static_cast<ULONG>(target);
    return NO_ERROR;
  }

 private:
  int fd_;
};

// Forwards only ioctl to the device it owns. read, write and seek fall to the OpenObject defaults:
// access denied for read and write, invalid function for seek.
class DeviceObject final : public OpenObject {
 public:
  explicit DeviceObject(std::unique_ptr<Device> device) : device_(std::move(device)) {}
  APIRET ioctl(ULONG category, ULONG function, void* params, ULONG params_max, ULONG* params_len, void* data,
               ULONG data_max, ULONG* data_len) override {
    return device_->ioctl(category, function, params, params_max, params_len, data, data_max, data_len);
  }

 private:
  std::unique_ptr<Device> device_;
};

// Files are opened without blocking (a FIFO or a device at a user's path would hold the caller
// in open() or read()) and kept only when the open descriptor is a regular file: nothing is
// looked at by name first, so nothing can be swapped in between.
APIRET open_file(PCSZ name, HFILE* file, ULONG* action, ULONG attribute, ULONG open_flags, ULONG open_mode) {
  // O_CLOEXEC makes the handle closed on exec.
  int flags = O_CLOEXEC | O_NONBLOCK;
  // Only the low three bits choose access. Values 3 to 7 are refused, and the other mode bits,
  // sharing included, are ignored.
  switch (open_mode & 0x7) {
    case OPEN_ACCESS_READONLY: flags |= O_RDONLY; break;
    case OPEN_ACCESS_WRITEONLY: flags |= O_WRONLY; break;
    case OPEN_ACCESS_READWRITE: flags |= O_RDWR; break;
    default: return ERROR_INVALID_PARAMETER;
  }
  // The low nibble is the if-exists action and the high nibble the if-new action. An if_new of
  // 0x20 or above is refused. Fail in both cases could never succeed, so it is refused too.
  const ULONG if_exists = open_flags & 0x0F;
  const ULONG if_new = open_flags & 0xF0;
  if (if_exists > OPEN_ACTION_REPLACE_IF_EXISTS || if_new > OPEN_ACTION_CREATE_IF_NEW ||
      (if_exists == OPEN_ACTION_FAIL_IF_EXISTS && if_new == OPEN_ACTION_FAIL_IF_NEW)) {
    return ERROR_INVALID_PARAMETER;
  }
  // Used only when the file is created; the umask reduces it further.
  const mode_t mode = (attribute & FILE_READONLY) ? 0444 : 0666;

  int fd = -1;
  ULONG taken = FILE_EXISTED;
  // First tries the file as existing, truncating it if asked. Only ENOENT falls through to
  // creation.
  if (if_exists != OPEN_ACTION_FAIL_IF_EXISTS) {
    fd = open(name, flags | (if_exists == OPEN_ACTION_REPLACE_IF_EXISTS ? O_TRUNC : 0));
    if (fd >= 0) taken = if_exists == OPEN_ACTION_REPLACE_IF_EXISTS ? FILE_TRUNCATED : FILE_EXISTED;
    else if (errno == ENXIO) return ERROR_ACCESS_DENIED;  // a FIFO nobody reads
    else if (errno != ENOENT) return from_errno(errno);
  }
  // Reached when the file was missing or the if-exists action is fail. O_EXCL makes an existing
  // file fail with EEXIST. For example, flags 0x10 on an existing file give ERROR_OPEN_FAILED.
  if (fd < 0) {
    // A missing file with fail-if-new is ERROR_OPEN_FAILED.
    if (if_new != OPEN_ACTION_CREATE_IF_NEW) return ERROR_OPEN_FAILED;
    fd = open(name, flags | O_CREAT | O_EXCL, mode);
    if (fd < 0) return errno == EEXIST ? ERROR_OPEN_FAILED : from_errno(errno);
    taken = FILE_CREATED;
  }
  struct stat s {};
  // A folder, FIFO or device reached through the path is closed again and reported as access
  // denied.
  if (fstat(fd, &s) != 0 || !S_ISREG(s.st_mode)) {
    ::close(fd);
    return ERROR_ACCESS_DENIED;
  }
  // action is optional and written only on success.
  if (action) *action = taken;
  *file = add_handle(std::make_shared<FileObject>(fd));
  return NO_ERROR;
}

}  // namespace
}  // namespace tvx::dos

using namespace tvx::dos;

// Registered device names win over paths, and the device's opener alone judges open_flags and
// open_mode. A device open always reports FILE_EXISTED. initial_size and the extended attributes
// are ignored. An empty name is refused like a null one.
APIRET DosOpen(PCSZ name, HFILE* file, ULONG* action, ULONG /*initial_size*/, ULONG attribute, ULONG open_flags,
               ULONG open_mode, PVOID /*extended_attributes*/) {
  if (!name || !file || !*name) return ERROR_INVALID_PARAMETER;
  if (const DeviceOpener opener = find_device_opener(name)) {
    std::unique_ptr<Device> device;
    const APIRET rc = opener(open_flags, open_mode, &device);
    if (rc != NO_ERROR) return rc;
    // An opener that reports success without a device is treated as a failed open.
    if (!device) return ERROR_OPEN_FAILED;
    if (action) *action = FILE_EXISTED;
    *file = add_handle(std::make_shared<DeviceObject>(std::move(device)));
    return NO_ERROR;
  }
  // A whole-drive open is accepted only for a device name.
  if (open_mode & OPEN_FLAGS_DASD) return ERROR_INVALID_DRIVE;
  return open_file(name, file, action, attribute, open_flags, open_mode);
}

// The handle leaves the table before close() runs, so a concurrent call on the same number already
// gets ERROR_INVALID_HANDLE. Because removal succeeds once, close() runs once.
APIRET DosClose(HFILE file) {
  const auto object = remove_handle(file);
  return object ? object->close() : ERROR_INVALID_HANDLE;
}

// *actual is zeroed before the lookup, so a bad handle reports 0 bytes. A null buffer is allowed
// only with size 0.
APIRET DosRead(HFILE file, PVOID buffer, ULONG size, ULONG* actual) {
  if (!actual || (!buffer && size)) return ERROR_INVALID_PARAMETER;
  *actual = 0;
  const auto object = find_handle(file);
  return object ? object->read(buffer, size, actual) : ERROR_INVALID_HANDLE;
}

APIRET DosWrite(HFILE file, const void* buffer, ULONG size, ULONG* actual) {
  if (!actual || (!buffer && size)) return ERROR_INVALID_PARAMETER;
  *actual = 0;
  const auto object = find_handle(file);
  return object ? object->write(buffer, size, actual) : ERROR_INVALID_HANDLE;
}

// Objects other than files answer ERROR_INVALID_FUNCTION through the default seek.
APIRET DosSetFilePtr(HFILE file, LONG distance, ULONG method, ULONG* position) {
  const auto object = find_handle(file);
  return object ? object->seek(distance, method, position) : ERROR_INVALID_HANDLE;
}

// Handle -1 sends the request to the handler of its category, and an unknown category reads as
// ERROR_INVALID_HANDLE. A handle that is not a device gets ERROR_INVALID_FUNCTION from the default
// ioctl.
APIRET DosDevIOCtl(HFILE device, ULONG category, ULONG function, PVOID params, ULONG params_max, ULONG* params_len,
                   PVOID data, ULONG data_max, ULONG* data_len) {
  if (device == static_cast<HFILE>(-1)) {
    const auto request = find_handleless_request(category);
    return request ? request(function, params, params_max, params_len, data, data_max, data_len) : ERROR_INVALID_HANDLE;
  }
  const auto object = find_handle(device);
  return object ? object->ioctl(category, function, params, params_max, params_len, data, data_max, data_len)
                : ERROR_INVALID_HANDLE;
}
