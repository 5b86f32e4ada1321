// The type dispatch table: what the update pass does for each cell type. A row with no
// source gives its cells the empty text until that source is built in.
#include "pipe/sources/sources.h"

namespace tvx::pipe {

namespace {

constexpr SourceRow kText{Refresh::Text, nullptr, nullptr, nullptr};
constexpr SourceRow kPreset{Refresh::Request, nullptr, nullptr, nullptr};

constexpr SourceRow kRows[TYPE_COUNT] = {
    kText,                                             // 0 cpuload
    kText,                                             // 1 physmem
    kText,                                             // 2 freespace
    kText,                                             // 3 files
    kText,                                             // 4 power
    {Refresh::Text, clock_text, nullptr, nullptr},     // 5 clock
    {Refresh::Text, calendar_text, nullptr, nullptr},  // 6 calendar
    {Refresh::Text, uptime_text, nullptr, nullptr},    // 7 uptime
    kText,                                             // 8 processes
    {Refresh::MailCheck, nullptr, nullptr, nullptr},   // 9 pop3peek
    kText,                                             // 10 trafin
    kText,                                             // 11 trafout
    {Refresh::Expire, nullptr, nullptr, nullptr},      // 12 pipe
    kPreset,                                           // 13 to 34: the pipe presets
    kPreset,
    kPreset,
    kPreset,
    kPreset,
    kPreset,
    kPreset,
    kPreset,
    kPreset,
    kPreset,
    kPreset,
    kPreset,
    kPreset,
    kPreset,
    kPreset,
    kPreset,
    kPreset,
    kPreset,
    kPreset,
    kPreset,
    kPreset,
    kPreset,
};

}  // namespace

const SourceRow& source_row(LONG type) { return kRows[type >= 0 && type < TYPE_COUNT ? type : 0]; }

const ServePipes serve_pipes = nullptr;

}  // namespace tvx::pipe
