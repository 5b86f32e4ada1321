// Data sources and the type dispatch table. A source turns one cell into one text and
// nothing else; adding one is its own file here plus its row in dispatch.cpp.
#pragma once

#include "pipe/core/bindings.h"
#include "pipe/core/cell_table.h"
#include "pipe/core/cell_text.h"
#include "pipe/sources/country.h"
#include "pipe/sources/pop3.h"
#include "pipe/sources/process_table.h"
#include "pipe/sources/traffic.h"

namespace tvx::pipe {

class PipeListener;

// A worker thread's context, handed to each source it runs: what is read at most once per
// pass, and the pass's own counts.
class WorkerContext {
 public:
  // Starts a pass: readings of the previous one are forgotten.
  void new_pass();
  // The country settings, read at their first use in a pass.
  const Country& country();
  int check_requests = 0;                      // mail checks raised in this pass
  const Bindings* bindings = nullptr;          // the optional entry points (fixed while workers run)
  CountryQuery country_query = query_country;  // where country() reads (fixed while workers run)
  ProcessTable processes;                      // the CPU load's process times, kept for the thread's life
  MailOptions mail;                            // the mail thread's
  TrafficReading traffic;                      // the update thread's interface statistics

 private:
  bool have_country_ = false;
  Country country_;
};

struct SourceCall {
  const CellView& cell;
  CellWork& work;
  const SourceTexts& texts;
  WorkerContext& worker;
};
// Writes the cell's new text (it arrives empty; left empty, the cell shows its empty text).
using MakeText = void (*)(SourceCall& call, char (&text)[kTextSize]);

enum class Refresh {
  Text,       // the update thread asks the source for a text
  MailCheck,  // the update pass raises a check request; the mail thread asks the source
  Request,    // raises a check request nobody serves (pipe presets of a hand-written file)
  Expire,     // pipe cells: the update pass reports an expired countdown
};

// What starting and stopping a cell may use besides the cell (main thread): the pipe cells'
// listener and the semaphore their pipes report to.
struct SourceControl {
  PipeListener& pipes;
  HEV pipe_sem;
};

struct SourceRow {
  Refresh refresh;
  MakeText make;  // null: the source is not built in; the cell gets the empty text
  // What start cell does besides restarting the source, and what stop cell does; or null.
  void (*start)(const SourceControl& control, CELL& cell);
  void (*stop)(const SourceControl& control, CELL& cell);
};

// The row of a cell type (types outside the table read as cpuload).
const SourceRow& source_row(LONG type);

// ---- The sources ----
void clock_text(SourceCall& call, char (&text)[kTextSize]);
void calendar_text(SourceCall& call, char (&text)[kTextSize]);
void uptime_text(SourceCall& call, char (&text)[kTextSize]);
void cpu_load_text(SourceCall& call, char (&text)[kTextSize]);
void physmem_text(SourceCall& call, char (&text)[kTextSize]);
void freespace_text(SourceCall& call, char (&text)[kTextSize]);
void files_text(SourceCall& call, char (&text)[kTextSize]);
void power_text(SourceCall& call, char (&text)[kTextSize]);
void processes_text(SourceCall& call, char (&text)[kTextSize]);
// The mail thread's source: one mailbox check (mail_check.cpp).
void mail_text(SourceCall& call, char (&text)[kTextSize]);
void traffic_in_text(SourceCall& call, char (&text)[kTextSize]);
void traffic_out_text(SourceCall& call, char (&text)[kTextSize]);
// Pipe cells (pipe_cells.h): start opens the cell's pipe, stop closes it.
void pipe_start(const SourceControl& control, CELL& cell);
void pipe_stop(const SourceControl& control, CELL& cell);

}  // namespace tvx::pipe
