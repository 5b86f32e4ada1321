// The information bar's cell: its saved settings (CELLCONFIG), what the main thread shows
// (width, text) and the state the worker threads share with it (CellWork). Also the number
// format record, colour rules and the table of cell types. Start reading here.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>

#include "platform/base/types.h"

namespace tvx::pipe {

// ---- Text field widths (bytes, terminator included) -----------------------------------------
constexpr size_t kNameSize = 64;      // name, prefix, empty
constexpr size_t kCommandSize = 256;  // clickapp, changeapp, logfile, data
constexpr size_t kTextSize = 128;     // a displayed text: at most 127 characters
constexpr size_t kRuleValueSize = 32;
constexpr size_t kUnitSize = 8;

// ---- CELL.flags ------------------------------------------------------------------------------
constexpr ULONG CELL_LOG = 0x1;
constexpr ULONG CELL_LOGTIME = 0x2;
constexpr ULONG CELL_LOGAPPEND = 0x4;
constexpr ULONG CELL_ENABLED = 0x8;
constexpr ULONG CELL_CLICKAPP = 0x10;
constexpr ULONG CELL_CHANGEAPP = 0x20;
constexpr ULONG CELL_EXPIRE = 0x40;
constexpr ULONG CELL_OPTION1 = 0x80;
constexpr ULONG CELL_OPTION2 = 0x100;
constexpr ULONG CELL_OPTION3 = 0x200;
constexpr ULONG CELL_OPTION4 = 0x400;
constexpr ULONG CELL_LAZYSHRINK = 0x800;

// ---- Cell types (CELL.type) ------------------------------------------------------------------
enum CellType : LONG {
  TYPE_CPULOAD = 0,
  TYPE_PHYSMEM = 1,
  TYPE_FREESPACE = 2,
  TYPE_FILES = 3,
  TYPE_POWER = 4,
  TYPE_CLOCK = 5,
  TYPE_CALENDAR = 6,
  TYPE_UPTIME = 7,
  TYPE_PROCESSES = 8,
  TYPE_POP3PEEK = 9,
  TYPE_TRAFIN = 10,
  TYPE_TRAFOUT = 11,
  TYPE_PIPE = 12,
  TYPE_COUNT = 35,  // 13..34 are presets of the pipe type with a fixed pipe name
};

// How byte amounts are shown (36 bytes). units: 0x1 bytes, 0x2 kilobytes, 0x4 megabytes
// allowed; 0x8 the cell uses its own format instead of the default one.
struct NUMBERFORMAT {
  LONG units;
  LONG mbthreshold;
  LONG kbthreshold;
  CHAR mbsuffix[kUnitSize];
  CHAR kbsuffix[kUnitSize];
  CHAR bsuffix[kUnitSize];
};
static_assert(sizeof(NUMBERFORMAT) == 36);
constexpr LONG UNITS_BYTES = 0x1;
constexpr LONG UNITS_KILO = 0x2;
constexpr LONG UNITS_MEGA = 0x4;
constexpr LONG UNITS_OWN = 0x8;

// A conditional colour. Colours here and in the cell: colour index + 1, 0 for the bar-wide
// default. (Naturally aligned: the colours are 32-bit numbers the loader fills in place.)
enum RuleOp : SHORT { RULE_OFF = 0, RULE_LESS = 1, RULE_EQUAL = 2, RULE_GREATER = 3 };
struct COLORRULE {
  SHORT op;
  CHAR value[kRuleValueSize];
  LONG textcolor;
  LONG cellcolor;
};

// The saved part of a cell, in the order of the configuration record. Plain bytes: zero is
// a disabled cpuload cell with empty texts.
struct CELLCONFIG {
  ULONG flags;
  LONG type;
  LONG textcolor;
  LONG cellcolor;
  LONG refresh;  // seconds between refreshes; for expiring pipe cells the expiry time
  LONG logsize;  // kilobytes of the in-memory log
  CHAR name[kNameSize];
  CHAR prefix[kNameSize];
  CHAR empty[kNameSize];
  CHAR clickapp[kCommandSize];
  CHAR changeapp[kCommandSize];
  CHAR logfile[kCommandSize];
  NUMBERFORMAT numbers;
  CHAR data[kCommandSize];
  COLORRULE colorrules[3];
};
static_assert(std::is_trivially_copyable_v<CELLCONFIG>);

// Working bytes of a data source between refreshes, used by one worker thread only. The
// bytes belong to the start of the cell numbered `serial` (CellWork::start_serial): a source
// that finds another number starts afresh (see fresh_state()).
struct SourceState {
  ULONG serial = 0;
  alignas(std::max_align_t) unsigned char bytes[128] = {};
};

// The source's own record in a SourceState, zeroed when the cell was started since.
template <class T>
T& fresh_state(SourceState& s, ULONG serial) {
  static_assert(sizeof(T) <= sizeof s.bytes && std::is_trivially_copyable_v<T>);
  if (s.serial != serial) {
    s = SourceState{};
    s.serial = serial;
  }
  return *reinterpret_cast<T*>(s.bytes);
}

// The in-memory log: logsize x 1024 bytes of whole lines, NUL-terminated. Written by the
// main thread, the mail thread and the pipe listener, hence its lock.
struct CellLog {
  std::mutex lock;
  std::unique_ptr<char[]> buffer;
  size_t capacity = 0;
  // The window that shows the lines while it is open (the set-up's Logging page), told of
  // new entries by a message (cell_log.h); view_due: told and not yet looked.
  std::atomic<HWND> view{NULLHANDLE};
  std::atomic<bool> view_due{false};
};

// What the worker threads and the main thread share of one cell. It lives as long as the
// cell or any published table that still lists it, so a worker in the middle of a pass never
// touches freed memory. Countdowns and requests are atomic; everything else is owned by the
// one thread its comment names.
struct CellWork {
  std::atomic<LONG> refreshcount{0};    // passes left until the next refresh (update thread counts)
  std::atomic<LONG> shrinkcount{0};     // lazy-shrink countdown (bar sets, update thread counts)
  std::atomic<ULONG> check_request{0};  // set by the update pass, cleared by the mail thread
  std::atomic<ULONG> start_serial{0};   // raised by start cell (main thread)
  std::atomic<ULONG> text_serial{0};    // raised when an expiring cell's text changes (main thread)
  SourceState update_state;             // update thread only
  SourceState mail_state;               // mail thread only
  CellLog log;
};

// A cell of the bar: settings, the displayed state (main thread only) and the shared work.
struct CELL : CELLCONFIG {
  CELL() : CELLCONFIG{} {}
  explicit CELL(const CELLCONFIG& config) : CELLCONFIG(config) {}
  // A copy would share the work of the original: copy the CELLCONFIG part instead.
  CELL(const CELL&) = delete;
  CELL& operator=(const CELL&) = delete;
  CELL(CELL&&) = default;
  CELL& operator=(CELL&&) = default;

  LONG width = 0;             // pixels taken on the bar; 0: not shown
  CHAR text[kTextSize] = {};  // prefix and value as displayed
  std::string problem;        // why the cell cannot work (no pipe could be made); its description says it
  ULONG id = 0;               // unique for the program's life; survives reordering
  std::shared_ptr<CellWork> work = std::make_shared<CellWork>();
};

// ---- Cell type table ---------------------------------------------------------------------------
struct CELLTYPE {
  const char* keyword;       // stored in the configuration file
  const char* description;   // the type list of the set-up page
  const char* display_name;  // proposed name
  const char* prefix;        // proposed prefix
  const char* pipe_name;     // presets: the fixed pipe name; "" otherwise
  const char* data_label;    // label of the data field; "" without data
  bool stores_data;          // `data` is written and read
  bool stores_numbers;       // `numbers` is written and read
  const char* options[4];    // CELL_OPTION1..4 check-box texts; "" when the type lacks one
  const char* setup_fields;  // set-up controls: X expire, R refresh, F field, B browse, M credit, L list
};
extern const CELLTYPE CELLTYPES[TYPE_COUNT];

// Type index of an exact keyword, -1 when none.
int type_of_keyword(const char* keyword);
// Option text k (0..3) of a type as the set-up page offers it: the cpuload counter method
// only when the platform has DosPerfSysCall.
const char* option_text(LONG type, int k, bool perfsyscall_available);
// Types whose cells need TCP/IP (mailbox and traffic).
bool needs_tcpip(LONG type);

}  // namespace tvx::pipe
