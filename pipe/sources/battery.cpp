// The battery status cell: the power management device "APM$", opened for each refresh,
// tells whether the machine runs on line power and how full the battery is ("AC: 85%",
// "DC: 40%", "AC" without a battery figure); the bar's APM error text otherwise.
#include <cstdio>

#include "pipe/sources/sources.h"
#include "pipe/sources/system_sources.h"
#include "platform/dos/files.h"

namespace tvx::pipe {

void format_power(char (&text)[kTextSize], const APM_POWER_STATUS* status, const char* error_text) {
  std::snprintf(text, sizeof text, "%s", error_text);
  if (status == nullptr || (status->line_status != APM_LINE_ON && status->line_status != APM_LINE_OFF)) return;
  const char* line = status->line_status == APM_LINE_ON ? "AC" : "DC";
  if (status->battery_life_percent <= 100) {
    std::snprintf(text, sizeof text, "%s: %i%%", line, status->battery_life_percent);
  } else {
    std::snprintf(text, sizeof text, "%s", line);
  }
}

void power_text(SourceCall& call, char (&text)[kTextSize]) {
  char error_text[kTextSize];
  format_error_text(error_text, sizeof error_text, call.texts, APM_CantInit, "");
  HFILE device = NULLHANDLE;
  ULONG action = 0;
  if (DosOpen("APM$", &device, &action, 0, FILE_NORMAL, OPEN_ACTION_OPEN_IF_EXISTS,
              OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE, nullptr) != NO_ERROR) {
    format_power(text, nullptr, error_text);
    return;
  }
  APM_POWER_STATUS status{};
  status.length = sizeof status;
  USHORT data = 0;
  ULONG status_length = sizeof status, data_length = sizeof data;
  const APIRET rc = DosDevIOCtl(device, IOCTL_POWER, POWER_GETPOWERSTATUS, &status, sizeof status, &status_length,
                                &data, sizeof data, &data_length);
  DosClose(device);
  format_power(text, rc == NO_ERROR ? &status : nullptr, error_text);
}

}  // namespace tvx::pipe
