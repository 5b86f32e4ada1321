// tvx_clock: a floating digital clock with date. The common options, then the clock's own
// start-up, loop and shut-down (startup.cpp).
#include "clock/startup.h"
#include "platform/app/app.h"

int main(int argc, char** argv) {
  const tvx::app::ProgramInfo info{"tvx_clock", "Tavix Clock", "", false};
  tvx::app::Options options;
  switch (tvx::app::parse_options(info, argc, argv, options)) {
    case tvx::app::Parsed::ExitOk: return 0;
    case tvx::app::Parsed::ExitUsage: return 2;
    case tvx::app::Parsed::Run: break;
  }
  tvx::app::start_display(options);
  tvx::clk::ClockProgram clock;
  clock.start(tvx::app::program_path(info.name));
  tvx::app::watch_main_frame(clock.frame(), options);
  clock.run();
  tvx::app::finish(options);
  clock.shut_down();
  return clock.exit_status();
}
