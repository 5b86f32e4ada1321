// The Pipe Monitor's life: start-up in its fixed order (a failed fatal step reports the
// windowing system's error and asks the loop to quit, and start-up carries on), the
// message loop, and the orderly shut-down.
#pragma once

#include "pipe/core/monitor.h"

namespace tvx::pipe {

// Start-up. config_argument: the configuration file named on the command line, or null to
// use the one beside the program (tvx::app::program_path).
void start_up(Monitor& m, const char* config_argument);
// Runs the message loop until the quit message.
void run_message_loop(Monitor& m);
// Shut-down after the loop: ends the workers, frees the entry points and the library, and
// destroys the windows and the queue.
void shut_down(Monitor& m);

// The start-up error routine: shows the last window error (once the bar exists) and posts
// the quit message.
void startup_error(Monitor& m);

}  // namespace tvx::pipe
