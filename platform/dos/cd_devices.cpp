// The CD-ROM devices of cdrom.h: the drive table (letters after the fixed drives, the host's
// drives or the simulated one), "CD-ROM2$", the drive letters opened as whole volumes, and
// the disk requests without a handle. Each request's packets are checked and turned into a
// call of the drive's transport.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/dos/cd_transport.h"
#include "platform/dos/cdrom.h"
#include "platform/dos/devices.h"
#include "platform/dos/files.h"
#include "platform/host/cdrom_info.h"
#include "platform/host/mounts.h"

namespace tvx::dos {
namespace {

using cd::Transport;

constexpr ULONG kLastDrive = 25;  // Z:

struct DriveSlot {
  ULONG number;  // 0 = A:
  std::string device;
};

// What stands behind the CD-ROM letters now.
std::vector<DriveSlot> read_drive_slots() {
  std::vector<std::string> devices;
  const char* chosen = std::getenv("TAVIX_CDROM");
  if (chosen && std::strncmp(chosen, "sim:", 4) == 0 && chosen[4]) {
    std::error_code error;
    const auto file = std::filesystem::absolute(chosen + 4, error);
    devices.push_back("sim:" + (error ? std::string(chosen + 4) : file.string()));
  } else {
    devices = tvx::host::read_cdrom_devices(tvx::host::host_root());
  }
  // The fixed drives are C: and the mounted file systems after it (files.h).
  const ULONG first = 2 + static_cast<ULONG>(tvx::host::read_drive_table(tvx::host::host_root()).size());
  std::vector<DriveSlot> slots;
  for (size_t i = 0; i < devices.size() && first + i <= kLastDrive; ++i) slots.push_back({ULONG(first + i), devices[i]});
  return slots;
}

// The drive table as last read, and one transport per device for the life of the process.
// The table is read afresh (/proc/self/mounts and the kernel's CD-ROM table) for the drive
// list and for every open of a drive; the disk requests between them, several a second while a
// disc plays, use it as read then, unless it names no such drive or the simulated drive or
// the host root changed since.
struct Drives {
  std::mutex mutex;
  std::vector<DriveSlot> slots;
  std::string read_for;  // TAVIX_CDROM and the host root the slots were read for
  bool read = false;
  std::map<std::string, std::shared_ptr<Transport>> transports;
};

Drives& drives() {
  static Drives* d = new Drives;
  return *d;
}

std::string table_key() {
  const char* chosen = std::getenv("TAVIX_CDROM");
  return std::string(chosen ? chosen : "") + '\n' + tvx::host::host_root().folder();
}

std::vector<DriveSlot> drive_slots(bool fresh) {
  Drives& d = drives();
  const std::string key = table_key();
  {
    std::lock_guard lock(d.mutex);
    if (!fresh && d.read && d.read_for == key) return d.slots;
  }
  std::vector<DriveSlot> slots = read_drive_slots();
  std::lock_guard lock(d.mutex);
  d.slots = slots;
  d.read_for = key;
  d.read = true;
  return slots;
}

std::shared_ptr<Transport> transport_of(ULONG number, bool fresh) {
  for (int attempt = fresh ? 1 : 0; attempt < 2; ++attempt) {
    for (const DriveSlot& slot : drive_slots(attempt == 1)) {
      if (slot.number != number) continue;
      Drives& d = drives();
      std::lock_guard lock(d.mutex);
      auto& t = d.transports[slot.device];
      if (!t) {
        t = std::make_shared<Transport>(slot.device.rfind("sim:", 0) == 0 ? cd::make_simulated_unit(slot.device.substr(4))
                                                                            : cd::make_host_unit(slot.device));
      }
      return t;
    }
  }
  return nullptr;
}

// ---- Packets -------------------------------------------------------------------------------------

uint32_t get32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

// The packets of one request, with their sizes checked before use.
struct Packets {
  uint8_t* params;
  ULONG params_max;
  uint8_t* data;
  ULONG data_max;
  ULONG* data_len;

  bool params_hold(ULONG size) const { return params && params_max >= size; }
  bool data_holds(ULONG size) const { return data && data_max >= size; }
  bool signed_params(ULONG size) const { return params_hold(size) && std::memcmp(params, "CD01", 4) == 0; }
  // "CD01", addressing mode 1, then addresses (each checked): the packet of a seek or play.
  bool addresses(int count, uint32_t* frames) const {
    if (!signed_params(5 + 4 * ULONG(count)) || params[4] != 1) return false;
    for (int i = 0; i < count; ++i) {
      const uint32_t msf = get32(params + 5 + 4 * i);
      if (!cd::valid_msf(msf)) return false;
      frames[i] = cd::frames_from_msf(msf);
    }
    return true;
  }
  void wrote(ULONG size) const {
    if (data_len) *data_len = size;
  }
};

APIRET drive_request(Transport& t, ULONG function, const Packets& p) {
  uint32_t frames[2];
  switch (function) {
    case CD_DRIVE_IDENTIFY:
      if (!p.signed_params(4) || !p.data_holds(4)) return ERROR_INVALID_PARAMETER;
      std::memcpy(p.data, "CD01", 4);
      p.wrote(4);
      return NO_ERROR;
    case CD_DRIVE_STATUS: {
      if (!p.signed_params(4) || !p.data_holds(4)) return ERROR_INVALID_PARAMETER;
      bool playing = false;
      if (const APIRET rc = t.playing(&playing)) return rc;
      put32(p.data, playing ? CD_STATUS_AUDIO_PLAYING : 0);
      p.wrote(4);
      return NO_ERROR;
    }
    case CD_DRIVE_SEEK:
      if (!p.addresses(1, frames)) return ERROR_INVALID_PARAMETER;
      return t.seek(frames[0]);
    case CD_DRIVE_HEAD_LOCATION: {
      if (!p.addresses(0, frames) || !p.data_holds(4)) return ERROR_INVALID_PARAMETER;
      uint32_t at = 0;
      if (const APIRET rc = t.head(&at)) return rc;
      put32(p.data, cd::msf_from_frames(at));
      p.wrote(4);
      return NO_ERROR;
    }
    default:
      return ERROR_INVALID_FUNCTION;
  }
}

APIRET audio_request(Transport& t, ULONG function, const Packets& p) {
  uint32_t frames[2];
  switch (function) {
    case CD_AUDIO_CHANNEL_CONTROL:
      // Our drives mix nothing: output channel 0's volume stands for all.
      if (!p.signed_params(4) || !p.data_holds(8)) return ERROR_INVALID_PARAMETER;
      return t.volume(p.data[1]);
    case CD_AUDIO_PLAY:
      if (!p.addresses(2, frames)) return ERROR_INVALID_PARAMETER;
      return t.play(frames[0], frames[1]);
    case CD_AUDIO_STOP:
      if (!p.signed_params(4)) return ERROR_INVALID_PARAMETER;
      return t.stop_audio();
    case CD_AUDIO_RESUME:
      if (!p.signed_params(4)) return ERROR_INVALID_PARAMETER;
      return t.resume_audio();
    case CD_AUDIO_DISC_INFO: {
      if (!p.signed_params(4) || !p.data_holds(6)) return ERROR_INVALID_PARAMETER;
      int lowest = 0, highest = 0;
      uint32_t leadout = 0;
      if (const APIRET rc = t.disc(&lowest, &highest, &leadout)) return rc;
      p.data[0] = static_cast<uint8_t>(lowest);
      p.data[1] = static_cast<uint8_t>(highest);
      put32(p.data + 2, cd::msf_from_frames(leadout));
      p.wrote(6);
      return NO_ERROR;
    }
    case CD_AUDIO_TRACK_INFO: {
      if (!p.signed_params(5) || !p.data_holds(5)) return ERROR_INVALID_PARAMETER;
      uint32_t start = 0;
      bool data = false;
      if (const APIRET rc = t.track(p.params[4], &start, &data)) return rc;
      put32(p.data, cd::msf_from_frames(start));
      p.data[4] = data ? CD_TRACK_DATA : 0;
      p.wrote(5);
      return NO_ERROR;
    }
    default:
      return ERROR_INVALID_FUNCTION;
  }
}

Packets packets(void* params, ULONG params_max, void* data, ULONG data_max, ULONG* data_len) {
  return {static_cast<uint8_t*>(params), params_max, static_cast<uint8_t*>(data), data_max, data_len};
}

// A drive opened by its letter.
class DriveDevice final : public Device {
 public:
  explicit DriveDevice(std::shared_ptr<Transport> transport) : transport_(std::move(transport)) {}

  APIRET ioctl(ULONG category, ULONG function, void* params, ULONG params_max, ULONG*, void* data, ULONG data_max,
               ULONG* data_len) override {
    const Packets p = packets(params, params_max, data, data_max, data_len);
    if (category == CD_CATEGORY_DRIVE) return drive_request(*transport_, function, p);
    if (category == CD_CATEGORY_AUDIO) return audio_request(*transport_, function, p);
    return ERROR_INVALID_CATEGORY;
  }

 private:
  std::shared_ptr<Transport> transport_;
};

// "CD-ROM2$": the list of drives.
class DriverDevice final : public Device {
 public:
  APIRET ioctl(ULONG category, ULONG function, void*, ULONG, ULONG*, void* data, ULONG data_max,
               ULONG* data_len) override {
    if (category != CD_CATEGORY_DRIVER) return ERROR_INVALID_CATEGORY;
    if (function != CD_DRIVER_LIST_DRIVES) return ERROR_INVALID_FUNCTION;
    if (!data || data_max < 4) return ERROR_INVALID_PARAMETER;
    const auto slots = drive_slots(false);  // as read by the open just before
    auto* d = static_cast<uint8_t*>(data);
    put16(d, static_cast<uint16_t>(slots.size()));
    put16(d + 2, static_cast<uint16_t>(slots.empty() ? 0 : slots.front().number));
    if (data_len) *data_len = 4;
    return NO_ERROR;
  }
};

// Category 08h without a handle: command byte, drive number.
APIRET disk_request(ULONG function, void* params, ULONG params_max, ULONG*, void* data, ULONG data_max,
                    ULONG* data_len) {
  const Packets p = packets(params, params_max, data, data_max, data_len);
  if (!p.params_hold(3)) return ERROR_INVALID_PARAMETER;
  const BYTE command = p.params[0];
  const std::shared_ptr<Transport> t = transport_of(get16(p.params + 1), false);
  if (!t) return ERROR_INVALID_DRIVE;
  if (function == CD_DISK_MEDIA_STATUS) {
    if (command != 0 || !p.data_holds(2)) return ERROR_INVALID_PARAMETER;
    bool present = false;
    if (const APIRET rc = t->media(&present)) return rc;
    put16(p.data, present ? CD_MEDIA_PRESENT : 0);
    p.wrote(2);
    return NO_ERROR;
  }
  if (function == CD_DISK_EJECT_LOAD) {
    if (command == CD_DISK_COMMAND_EJECT) return t->eject();
    if (command == CD_DISK_COMMAND_LOAD) return t->load();
    return ERROR_INVALID_PARAMETER;
  }
  return ERROR_INVALID_FUNCTION;
}

APIRET open_drive(ULONG number, ULONG open_mode, std::unique_ptr<Device>* device) {
  if (!(open_mode & OPEN_FLAGS_DASD)) return ERROR_FILE_NOT_FOUND;
  const std::shared_ptr<Transport> t = transport_of(number, true);
  if (!t) return ERROR_INVALID_DRIVE;
  if (const APIRET rc = t->reach()) return rc;
  *device = std::make_unique<DriveDevice>(t);
  return NO_ERROR;
}

bool register_cdrom_devices() {
  register_device("CD-ROM2$", [](ULONG, ULONG, std::unique_ptr<Device>* device) -> APIRET {
    if (drive_slots(true).empty() && !std::filesystem::exists(tvx::host::host_root().path("/proc/sys/dev/cdrom"))) {
      return ERROR_FILE_NOT_FOUND;  // no CD-ROM support at all
    }
    *device = std::make_unique<DriverDevice>();
    return NO_ERROR;
  });
  for (ULONG number = 0; number <= kLastDrive; ++number) {
    const char name[3] = {char('A' + number), ':', 0};
    register_device(name, [number](ULONG, ULONG mode, std::unique_ptr<Device>* device) {
      return open_drive(number, mode, device);
    });
  }
  register_handleless_category(CD_CATEGORY_DISK, disk_request);
  return true;
}

[[maybe_unused]] const bool registered = register_cdrom_devices();

}  // namespace

void end_cd_digital_playback() {
  std::vector<std::shared_ptr<Transport>> all;
  {
    Drives& d = drives();
    std::lock_guard lock(d.mutex);
    for (const auto& [device, t] : d.transports) all.push_back(t);
  }
  for (const auto& t : all) t->end_digital();
}

std::vector<CdromDriveName> cdrom_drive_names() {
  std::vector<CdromDriveName> names;
  for (const DriveSlot& slot : drive_slots(true)) names.push_back({char('A' + slot.number), slot.device});
  return names;
}

}  // namespace tvx::dos
