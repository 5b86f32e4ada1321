// The power management device "APM$": its power-status request (category 0x0C, function
// 0x60) answers from the host's power supplies, read afresh on every request. Opening it
// fails when the host reports no line supply and no battery at all.
#include <cstring>

#include "platform/dos/devices.h"
#include "platform/dos/system.h"
#include "platform/host/power.h"

namespace tvx::dos {

// Battery status follows the state first, then the charge. Charging wins over any percentage. A
// discharging battery at 20% is above 5 but not above 25, so it is low; at 5% it is critical; at
// 26%, or with no percentage reported, it is high.
APM_POWER_STATUS apm_power_status(const tvx::host::PowerStatus& p) {
  using tvx::host::BatteryState;
  APM_POWER_STATUS s{};
  s.length = sizeof(APM_POWER_STATUS);
  s.flags = APM_FLAG_ENABLED;
  // An unreported line state or charge becomes APM_UNKNOWN rather than a guess.
  s.line_status = p.line_online ? (*p.line_online ? APM_LINE_ON : APM_LINE_OFF) : APM_UNKNOWN;
  s.battery_life_percent = p.battery_percent ? static_cast<BYTE>(*p.battery_percent) : APM_UNKNOWN;
  if (p.battery == BatteryState::None || p.battery == BatteryState::Unknown) {
    s.battery_status = APM_UNKNOWN;
  } else if (p.battery == BatteryState::Charging) {
    s.battery_status = APM_BATTERY_CHARGING;
  } else if (!p.battery_percent || *p.battery_percent > 25) {
    s.battery_status = APM_BATTERY_HIGH;
  } else {
    s.battery_status = *p.battery_percent > 5 ? APM_BATTERY_LOW : APM_BATTERY_CRITICAL;
  }
  return s;
}

namespace {

class ApmDevice final : public Device {
 public:
  APIRET ioctl(ULONG category, ULONG function, void* params, ULONG params_max, ULONG* params_len, void* data,
               ULONG data_max, ULONG* data_len) override {
    if (category != IOCTL_POWER) return ERROR_INVALID_CATEGORY;
    if (function != POWER_GETPOWERSTATUS) return ERROR_INVALID_FUNCTION;
    USHORT length = 0;
    // The caller's packet starts with the length it claims to hold. Both the buffer size and that
    // claimed length must cover the whole record before the record is written back over the same
    // packet.
    if (!params || params_max < sizeof(APM_POWER_STATUS)) return ERROR_INVALID_PARAMETER;
    std::memcpy(&length, params, sizeof length);
    if (length < sizeof(APM_POWER_STATUS)) return ERROR_INVALID_PARAMETER;
    // Read afresh here, so a supply that disappears after the open fails this request with a
    // general failure.
    const tvx::host::PowerStatus power = tvx::host::read_power_status(tvx::host::host_root());
    if (!power.present) return ERROR_GEN_FAILURE;
    const APM_POWER_STATUS status = apm_power_status(power);
    std::memcpy(params, &status, sizeof status);
    if (params_len) *params_len = sizeof status;
    // A data packet that is absent or too small is left untouched and does not fail the request;
    // one large enough gets a zeroed word.
    if (data && data_max >= sizeof(USHORT)) {
      std::memset(data, 0, sizeof(USHORT));
      if (data_len) *data_len = sizeof(USHORT);
    }
    return NO_ERROR;
  }
};

// Registered during static initialisation. The open checks the host itself, so on a host with no
// supplies the device name is not found.
[[maybe_unused]] const bool registered = (register_device("APM$",
                                         [](ULONG, ULONG, std::unique_ptr<Device>* device) -> APIRET {
                                           if (!tvx::host::read_power_status(tvx::host::host_root()).present) {
                                             return ERROR_FILE_NOT_FOUND;
                                           }
                                           *device = std::make_unique<ApmDevice>();
                                           return NO_ERROR;
                                         }),
                         true);

}  // namespace
}  // namespace tvx::dos
