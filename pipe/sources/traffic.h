// The IP traffic cells: the interface statistics, read at most once per update pass however
// many traffic cells there are, and one cell's figures from them (current, average and
// peak rate in bytes per second, total bytes). Also the interface list of the set-up dialog.
#pragma once

#include <string>
#include <vector>

#include "pipe/core/bindings.h"
#include "pipe/core/cell.h"
#include "platform/dos/sockets.h"

namespace tvx::pipe {

// The update thread's statistics: its socket (made at the first traffic refresh, closed when
// the thread ends) and the snapshot of the current pass.
struct TrafficReading {
  TrafficReading() = default;
  ~TrafficReading();
  TrafficReading(const TrafficReading&) = delete;
  TrafficReading& operator=(const TrafficReading&) = delete;

  int socket = -1;
  PFN_SOCLOSE close = nullptr;  // how the socket is closed
  bool taken = false;           // the snapshot is this pass's (cleared when a pass starts)
  ULONG time_s = 0;             // when it was taken: platform uptime in whole seconds
  IFSTATS stats{};
};

// A traffic cell's measurement, kept in its update state; a cleared one has no sample yet.
struct TrafficSample {
  CHAR description[45];    // the interface the sample belongs to
  double peak;             // highest current rate seen, bytes per second
  ULONG start_counter;     // the byte counter's low 32 bits when the measurement started
  ULONG previous_counter;  // ... at the previous refresh
  ULONG start_time;        // seconds, when the measurement started
  ULONG previous_time;     // seconds, at the previous refresh
  double current;          // the last current rate (shown again when no time passed)
};

// The 64-bit byte counter of one direction of an interface.
uint64_t interface_bytes(const IFSTATS_RECORD& record, bool outgoing);

// The record whose description is the cell's interface; null when the statistics do not
// list it (an empty name is never listed).
const IFSTATS_RECORD* find_interface(const IFSTATS& stats, const char* description);

// One refresh of a cell from its interface's record at now_s: a new measurement (and no
// text) when the sample belongs to no or another interface, otherwise the figures that
// flags select, in the cell's number format, joined by "/".
void traffic_figures(TrafficSample& sample, const IFSTATS_RECORD& record, bool outgoing, ULONG now_s, ULONG flags,
                     const NUMBERFORMAT& cell, const NUMBERFORMAT& fallback, char (&text)[kTextSize]);

// The statistics' interface names in their order, read with a socket of its own (the cell
// set-up dialog's list); empty without TCP/IP or when the request fails.
std::vector<std::string> list_interfaces(const Bindings& b);

}  // namespace tvx::pipe
