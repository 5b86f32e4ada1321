// Inside the platform: the process's file handles. A handle stands for an open object (file,
// device, named pipe); DosRead, DosWrite, DosDevIOCtl and DosClose dispatch through it.
// Handle numbers are never reused, so a handle closed by one thread while another still
// holds its number finds nothing instead of someone else's file.
#pragma once

#include <memory>

#include "platform/base/types.h"
#include "platform/dos/devices.h"
#include "platform/dos/errors.h"

namespace tvx::dos {

class OpenObject {
 public:
  virtual ~OpenObject() = default;
  virtual APIRET read(void* buffer, ULONG size, ULONG* actual);
  virtual APIRET write(const void* buffer, ULONG size, ULONG* actual);
  virtual APIRET seek(LONG distance, ULONG method, ULONG* position);
  virtual APIRET ioctl(ULONG category, ULONG function, void* params, ULONG params_max, ULONG* params_len,
                       void* data, ULONG data_max, ULONG* data_len);
  // DosClose, once, after the handle left the table; a call still running on another
  // thread keeps the object alive until it returns.
  virtual APIRET close() { return NO_ERROR; }
};

HFILE add_handle(std::shared_ptr<OpenObject> object);
std::shared_ptr<OpenObject> find_handle(HFILE handle);
// Removes the handle from the table and hands its object back (null if none).
std::shared_ptr<OpenObject> remove_handle(HFILE handle);

// The opener registered for a device name (devices.h), or an empty one.
DeviceOpener find_device_opener(const char* name);
// The handler of requests of this category sent without a handle, or an empty one.
HandlelessRequest find_handleless_request(ULONG category);

}  // namespace tvx::dos
