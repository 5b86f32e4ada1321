// Inside the platform: the private pipe folder and the folder a pipe's FIFO goes into.
#pragma once

#include <string>
#include <vector>

namespace tvx::dos {

// Opens (making as needed, 0700) the pipe folder and the sub-folders named by all but the
// last of components, each checked to be a real folder of the user's; returns the
// descriptor of the last folder (the caller closes it), or -1 with errno set.
int open_pipe_parent(const std::vector<std::string>& components);

}  // namespace tvx::dos
