// The control-program services: threads, programs, semaphores, date and time, modules,
// files, file search, named pipes, shared memory, system queries, country settings and
// device I/O control. One header per family; this one includes them all.
#pragma once

#include "platform/dos/datetime.h"
#include "platform/dos/devices.h"
#include "platform/dos/errors.h"
#include "platform/dos/files.h"
#include "platform/dos/modules.h"
#include "platform/dos/pipes.h"
#include "platform/dos/programs.h"
#include "platform/dos/semaphores.h"
#include "platform/dos/sockets.h"
#include "platform/dos/system.h"
#include "platform/dos/threads.h"
