// tvx_pipe, the Pipe Monitor: a floating bar of information cells. Everything but this
// file is tvx_pipe_core; start reading at core/cell.h, then core/startup.cpp.
#include <malloc.h>
#include <unistd.h>

#include <memory>

#include "pipe/core/startup.h"
#include "pipe/core/status_clicks.h"
#include "pipe/dialogs/dialogs.h"
#include "platform/app/app.h"

int main(int argc, char** argv) {
  // The worker threads allocate from the main heap: an arena of their own would cost more
  // resident memory than the few records they make a second.
  mallopt(M_ARENA_MAX, 1);
  tvx::app::ProgramInfo info{"tvx_pipe", "Tavix Pipe Monitor", "[configuration file]", true, true};
  info.offers_i3bar = true;
  tvx::app::Options options;
  switch (tvx::app::parse_options(info, argc, argv, options)) {
    case tvx::app::Parsed::ExitOk:
      return 0;
    case tvx::app::Parsed::ExitUsage:
      return 2;
    case tvx::app::Parsed::Run:
      break;
  }
  tvx::app::start_display(options);

  tvx::pipe::Monitor monitor;
  int clicks_fd = -1;
  if (options.i3bar) {
    // The status line and its clicks are the bar's own: programs its cells start get
    // /dev/null instead, so they cannot break the protocol.
    const int out = tvx::app::take_standard_stream(STDOUT_FILENO);
    clicks_fd = tvx::app::take_standard_stream(STDIN_FILENO);
    monitor.print_format = tvx::pipe::StatusFormat::I3bar;
    monitor.printer = std::make_unique<tvx::app::LinePrinter>(out, tvx::pipe::i3bar_preamble());
  } else if (options.print) {
    monitor.printer = std::make_unique<tvx::app::LinePrinter>(STDOUT_FILENO);
  }
  tvx::pipe::install_dialogs(monitor);
  tvx::pipe::start_up(monitor, options.arguments.empty() ? nullptr : options.arguments.front().c_str());
  std::unique_ptr<tvx::app::LineReader> clicks;
  if (options.i3bar) {
    tvx::pipe::print_cells(monitor);  // the first status line, before any cell has a text
    if (clicks_fd >= 0) clicks = tvx::pipe::read_status_clicks(clicks_fd, monitor.client);
  }
  tvx::app::watch_main_frame(monitor.frame, options);
  tvx::pipe::run_message_loop(monitor);
  clicks.reset();
  tvx::app::finish(options);
  tvx::pipe::shut_down(monitor);
  return monitor.startup.exit_status();
}
