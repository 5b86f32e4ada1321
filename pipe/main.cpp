// tvx_pipe, the Pipe Monitor: a floating bar of information cells. Everything but this
// file is tvx_pipe_core; start reading at core/cell.h, then core/startup.cpp.
#include <malloc.h>
#include <unistd.h>

#include <memory>

#include "pipe/core/startup.h"
#include "platform/app/app.h"

int main(int argc, char** argv) {
  // The worker threads allocate from the main heap: an arena of their own would cost more
  // resident memory than the few records they make a second.
  mallopt(M_ARENA_MAX, 1);
  const tvx::app::ProgramInfo info{"tvx_pipe", "Tavix Pipe Monitor", "[configuration file]", true, true};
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
  if (options.print) monitor.printer = std::make_unique<tvx::app::LinePrinter>(STDOUT_FILENO);
  tvx::pipe::start_up(monitor, options.arguments.empty() ? nullptr : options.arguments.front().c_str());
  tvx::app::watch_main_frame(monitor.frame, options);
  tvx::pipe::run_message_loop(monitor);
  tvx::app::finish(options);
  tvx::pipe::shut_down(monitor);
  return monitor.startup.exit_status();
}
