// The type dispatch table: what the update pass does for each cell type. A row with no
// source gives its cells the empty text until that source is built in.
#include "pipe/sources/sources.h"

namespace tvx::pipe {

namespace {

constexpr SourceRow kPreset{Refresh::Request, nullptr, nullptr, nullptr};

constexpr SourceRow kRows[TYPE_COUNT] = {
    {Refresh::Text, cpu_load_text, nullptr, nullptr},   // 0 cpuload
    {Refresh::Text, physmem_text, nullptr, nullptr},    // 1 physmem
    {Refresh::Text, freespace_text, nullptr, nullptr},  // 2 freespace
    {Refresh::Text, files_text, nullptr, nullptr},      // 3 files
    {Refresh::Text, power_text, nullptr, nullptr},      // 4 power
    {Refresh::Text, clock_text, nullptr, nullptr},     // 5 clock
    {Refresh::Text, calendar_text, nullptr, nullptr},  // 6 calendar
    {Refresh::Text, uptime_text, nullptr, nullptr},    // 7 uptime
    {Refresh::Text, processes_text, nullptr, nullptr},  // 8 processes
    {Refresh::MailCheck, mail_text, nullptr, nullptr},  // 9 pop3peek
    {Refresh::Text, traffic_in_text, nullptr, nullptr},   // 10 trafin
    {Refresh::Text, traffic_out_text, nullptr, nullptr},  // 11 trafout
    {Refresh::Expire, nullptr, pipe_start, pipe_stop},  // 12 pipe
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

}  // namespace tvx::pipe
