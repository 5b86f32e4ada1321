// tvx_switcher: a floating bar with one icon per running program. The common options, then
// the switcher's own start-up, loop and shut-down (startup.cpp).
#include "platform/app/app.h"
#include "switcher/startup.h"

int main(int argc, char** argv) {
  const tvx::app::ProgramInfo info{"tvx_switcher", "Tavix Task Switcher", "[configuration file]", false};
  tvx::app::Options options;
  switch (tvx::app::parse_options(info, argc, argv, options)) {
    case tvx::app::Parsed::ExitOk: return 0;
    case tvx::app::Parsed::ExitUsage: return 2;
    case tvx::app::Parsed::Run: break;
  }
  tvx::app::start_display(options);
  tvx::sw::SwitcherProgram switcher;
  switcher.start(tvx::app::program_path(info.name), options.arguments.empty() ? std::string() : options.arguments[0]);
  tvx::app::watch_main_frame(switcher.frame(), options);
  switcher.run();
  tvx::app::finish(options);
  switcher.shut_down();
  return switcher.exit_status();
}
