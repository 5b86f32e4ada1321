// The clock, calendar and uptime cells: the time text of the cell's options.
#include "pipe/sources/sources.h"
#include "pipe/sources/time_text.h"

namespace tvx::pipe {

void clock_text(SourceCall& call, char (&text)[kTextSize]) {
  time_text(text, read_clocks(call.worker.country()), call.texts, call.cell.config.flags, 0, TIME_PART_TIME);
}

void calendar_text(SourceCall& call, char (&text)[kTextSize]) {
  time_text(text, read_clocks(call.worker.country()), call.texts, 0, call.cell.config.flags, TIME_PART_DATE);
}

void uptime_text(SourceCall& call, char (&text)[kTextSize]) {
  time_text(text, read_clocks(call.worker.country()), call.texts, call.cell.config.flags, 0, TIME_PART_UPTIME);
}

}  // namespace tvx::pipe
