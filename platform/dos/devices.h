// Devices that DosOpen finds by name ("APM$", "CD-ROM2$", a drive "D:" opened with
// OPEN_FLAGS_DASD) and that DosDevIOCtl talks to. A device family registers an opener at
// load time; each DosOpen of the name calls it and owns what it returns until DosClose.
// Requests sent without a handle (handle -1, the drive named in the parameter packet) go to
// the handler registered for their category.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/base/types.h"
#include "platform/dos/errors.h"

namespace tvx::dos {

class Device {
 public:
  virtual ~Device() = default;
  // One DosDevIOCtl request; arguments as DosDevIOCtl passes them (files.h).
  virtual APIRET ioctl(ULONG category, ULONG function, void* params, ULONG params_max, ULONG* params_len,
                       void* data, ULONG data_max, ULONG* data_len) = 0;
};

// Opens the device or returns the error DosOpen reports (ERROR_FILE_NOT_FOUND when the
// device is absent).
using DeviceOpener = std::function<APIRET(ULONG open_flags, ULONG open_mode, std::unique_ptr<Device>* device)>;

// Names compare case-insensitively. Registering a name again replaces its opener and returns
// the one replaced (empty if none), so a test can put a simulated device in place of the
// real one and back; registering an empty opener removes the name.
DeviceOpener register_device(const std::string& name, DeviceOpener opener);

// A request of one category sent with handle -1; arguments as for Device::ioctl, less the category.
using HandlelessRequest = std::function<APIRET(ULONG function, void* params, ULONG params_max, ULONG* params_len,
                                               void* data, ULONG data_max, ULONG* data_len)>;
// As register_device: replaces the category's handler and returns the one replaced.
HandlelessRequest register_handleless_category(ULONG category, HandlelessRequest handler);

}  // namespace tvx::dos
