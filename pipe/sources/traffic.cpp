// Traffic cells: the pass's statistics snapshot, a cell's measurement and its figures.
// Rates use the counters' low 32 bits with a signed difference, so a counter that wraps
// still gives the right rate; the total is the full 64-bit count.
#include "pipe/sources/traffic.h"

#include <cstring>
#include <memory>

#include "pipe/core/numbers.h"
#include "pipe/sources/sources.h"
#include "platform/time/clock.h"

namespace tvx::pipe {

namespace {

// The static_assert makes the memcpy and strncmp over kDescriptionSize stay inside both the
// sample's and the record's description.
constexpr size_t kDescriptionSize = sizeof(TrafficSample::description);
static_assert(kDescriptionSize == sizeof(IFSTATS_RECORD::description));

// The pass's snapshot, taken at the first traffic refresh of the pass; null without socket.
const TrafficReading* snapshot(const Bindings& b, TrafficReading& r) {
  // The socket is made once per thread. If that fails, socket stays -1 and the next refresh tries
  // again.
  if (r.socket == -1) {
    r.socket = b.entry<PFN_SOCKET>(SOCKET)(SO_FAMILY_INET, SO_TYPE_STREAM, 0);
    // The close entry is stored with the socket so the destructor can close it without the
    // bindings.
    r.close = b.entry<PFN_SOCLOSE>(SOCLOSE);
    if (r.socket == -1) return nullptr;
  }
  if (!r.taken) {
    // Zeroing first means a failed ioctl leaves a count of 0, so find_interface finds no interface
    // and the cell stays empty.
    std::memset(&r.stats, 0, sizeof r.stats);
    b.entry<PFN_IOCTL>(IOCTL)(r.socket, IOCTL_INTERFACE_STATS, reinterpret_cast<char*>(&r.stats), sizeof r.stats);
    // Every cell of the pass measures at this one time, not at its own refresh moment.
    r.time_s = static_cast<ULONG>(tvx::clock().uptime_ms() / 1000);
    r.taken = true;
  }
  return &r;
}

void traffic_text(SourceCall& call, char (&text)[kTextSize], bool outgoing) {
  const Bindings* b = call.worker.bindings;
  // Without bindings or TCP/IP, or without socket or interface below, the text stays empty.
  if (b == nullptr || !b->tcpip()) return;
  const TrafficReading* reading = snapshot(*b, call.worker.traffic);
  if (reading == nullptr) return;
  const IFSTATS_RECORD* record = find_interface(reading->stats, call.cell.config.data);
  if (record == nullptr) return;
  TrafficSample& sample = fresh_state<TrafficSample>(call.work.update_state, call.work.start_serial.load());
  traffic_figures(sample, *record, outgoing, reading->time_s, call.cell.config.flags, call.cell.config.numbers,
                  call.texts.numbers, text);
}

}  // namespace

TrafficReading::~TrafficReading() {
  // Closes only a socket that was made, using the close entry stored with it.
  if (socket != -1 && close != nullptr) close(socket);
}

uint64_t interface_bytes(const IFSTATS_RECORD& record, bool outgoing) {
  // High word above the low one. For example, high 1 and low 5 give 4294967301.
  return outgoing ? (uint64_t{record.out_bytes_high} << 32 | record.out_bytes)
                  : (uint64_t{record.in_bytes_high} << 32 | record.in_bytes);
}

const IFSTATS_RECORD* find_interface(const IFSTATS& stats, const char* description) {
  if (description[0] == '\0') return nullptr;
  // The count is capped so a reported count above IFSTATS_MAX cannot index past records.
  const int count = stats.count < IFSTATS_MAX ? stats.count : IFSTATS_MAX;
  for (int k = 0; k < count; ++k) {
    if (std::strncmp(stats.records[k].description, description, kDescriptionSize) == 0) return &stats.records[k];
  }
  return nullptr;
}

void traffic_figures(TrafficSample& sample, const IFSTATS_RECORD& record, bool outgoing, ULONG now_s, ULONG flags,
                     const NUMBERFORMAT& cell, const NUMBERFORMAT& fallback, char (&text)[kTextSize]) {
  const uint64_t total = interface_bytes(record, outgoing);
  const ULONG bytes = static_cast<ULONG>(total);
  if (sample.description[0] == '\0' ||
      std::strncmp(sample.description, record.description, kDescriptionSize) != 0) {
    std::memcpy(sample.description, record.description, kDescriptionSize);
    // Forces a terminator even when the record's description fills the whole field.
    sample.description[kDescriptionSize - 1] = '\0';
    sample.start_time = sample.previous_time = now_s;
    sample.start_counter = sample.previous_counter = bytes;
    sample.peak = 0;
    sample.current = 0;
    return;
  }
  auto rate = [&](ULONG since_counter, ULONG since_time) {
    // The unsigned difference, read as int32_t, survives a wrap. For example, previous 4294967000
    // and now 200 give 496 bytes; over 2 seconds that is 248 bytes per second.
    return static_cast<double>(static_cast<int32_t>(bytes - since_counter)) / static_cast<double>(now_s - since_time);
  };
  // No time since the previous refresh (two within one second): the last rate stands, and
  // the next refresh measures from the previous one.
  const bool time_passed = now_s != sample.previous_time;
  if (time_passed) sample.current = rate(sample.previous_counter, sample.previous_time);
  if (sample.current > sample.peak) sample.peak = sample.current;
  // Within the measurement's first second the start gives no interval, so the average shows the
  // current rate.
  const double average = now_s != sample.start_time ? rate(sample.start_counter, sample.start_time) : sample.current;

  // This order matches options, so CELL_OPTION1..4 pick current, average, peak and total.
  const double figures[4] = {sample.current, average, sample.peak, static_cast<double>(total)};
  const ULONG options[4] = {CELL_OPTION1, CELL_OPTION2, CELL_OPTION3, CELL_OPTION4};
  bool separator = false;
  for (int k = 0; k < 4; ++k) {
    if (!(flags & options[k])) continue;
    // The first figure chosen gets no separator; each later one is joined by "/".
    append_byte_amount(text, sizeof text, cell, fallback, figures[k], separator);
    separator = true;
  }
  if (time_passed) {
    sample.previous_time = now_s;
    sample.previous_counter = bytes;
  }
}

// Uses its own socket, closed straight after the ioctl, so the update thread's socket is never
// touched.
std::vector<std::string> list_interfaces(const Bindings& b) {
  std::vector<std::string> names;
  if (!b.tcpip()) return names;
  const int socket = b.entry<PFN_SOCKET>(SOCKET)(SO_FAMILY_INET, SO_TYPE_STREAM, 0);
  if (socket == -1) return names;
  auto stats = std::make_unique<IFSTATS>();
  b.entry<PFN_IOCTL>(IOCTL)(socket, IOCTL_INTERFACE_STATS, reinterpret_cast<char*>(stats.get()), sizeof *stats);
  b.entry<PFN_SOCLOSE>(SOCLOSE)(socket);
  // Scans the whole array rather than the count. The value-initialized stats leave unused records
  // with empty descriptions, which are skipped.
  for (const IFSTATS_RECORD& r : stats->records) {
    // strnlen stops at kDescriptionSize when a description has no terminator.
    if (r.description[0] != '\0') names.emplace_back(r.description, strnlen(r.description, kDescriptionSize));
  }
  return names;
}

void traffic_in_text(SourceCall& call, char (&text)[kTextSize]) { traffic_text(call, text, false); }
void traffic_out_text(SourceCall& call, char (&text)[kTextSize]) { traffic_text(call, text, true); }

}  // namespace tvx::pipe
