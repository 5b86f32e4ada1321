// tvx_cd: an audio CD player in a small floating window. The common options, then the
// player's own start-up, loop and shut-down (startup.cpp); start reading at drive.h.
#include <cstdio>

#include "cd/startup.h"
#include "platform/app/app.h"

int main(int argc, char** argv) {
  const tvx::app::ProgramInfo info{
      .name = "tvx_cd",
      .title = "Tavix CD Player",
      .arguments = "",
      .offers_print = true,
      .print_help = "write the player's state, track and time to standard output on every change"};
  tvx::app::Options options;
  switch (tvx::app::parse_options(info, argc, argv, options)) {
    case tvx::app::Parsed::ExitOk: return 0;
    case tvx::app::Parsed::ExitUsage: return 2;
    case tvx::app::Parsed::Run: break;
  }
  tvx::app::start_display(options);
  tvx::cd::CdProgram player;
  player.start(tvx::app::program_path(info.name), options.print ? stdout : nullptr);
  tvx::app::watch_main_frame(player.frame(), options);
  player.run();
  tvx::app::finish(options);
  player.shut_down();
  return player.exit_status();
}
