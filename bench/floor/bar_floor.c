/* The least the reference bar (bench/reference_pipe.cfg) can cost here with its three wake-ups a
 * second: a window thread woken by its timer posts a worker, the worker reads what the bar's
 * cells read each second (the processor and memory counters, the load line, the interface
 * counters, the root file system's free space), one read each and no parsing, and posts the
 * window thread back, which puts one image of the size the bar sends for its changed cells
 * (about 7.7 KB a second) and flushes. No toolkit, no fonts, no text, C only.
 * Runs until it is killed. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/eventfd.h>
#include <sys/statfs.h>
#include <time.h>
#include <unistd.h>

enum { kWidth = 900, kHeight = 20, kPutWidth = 96 };

static const char* const kSources[] = {"/proc/stat", "/proc/meminfo", "/proc/loadavg", "/proc/net/dev"};
enum { kSourceCount = sizeof kSources / sizeof kSources[0] };
static int source_fds[kSourceCount];
static int to_worker, to_window;

static void* worker(void* unused) {
  (void)unused;
  static char buffer[8192];
  uint64_t n;
  while (read(to_worker, &n, sizeof n) == sizeof n) {
    for (int i = 0; i < kSourceCount; ++i) {
      if (pread(source_fds[i], buffer, sizeof buffer, 0) < 0) perror(kSources[i]);
    }
    struct statfs root;
    if (statfs("/", &root) != 0) perror("statfs");
    n = 1;
    if (write(to_window, &n, sizeof n) != sizeof n) break;
  }
  return NULL;
}

static int64_t now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (int64_t)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

int main(void) {
  for (int i = 0; i < kSourceCount; ++i) {
    source_fds[i] = open(kSources[i], O_RDONLY | O_CLOEXEC);
    if (source_fds[i] < 0) {
      perror(kSources[i]);
      return 1;
    }
  }
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "bar_floor: no display\n");
    return 1;
  }
  int screen = DefaultScreen(display);
  Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, kWidth, kHeight, 0, 0, 0);
  long pid = getpid();
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  (unsigned char*)&pid, 1);
  XMapWindow(display, window);
  XFlush(display);
  static char pixels[kPutWidth * kHeight * 4];
  XImage* cells = XCreateImage(display, DefaultVisual(display, screen), 24, ZPixmap, 0, pixels, kPutWidth, kHeight,
                               32, 0);
  to_worker = eventfd(0, EFD_CLOEXEC);
  to_window = eventfd(0, EFD_CLOEXEC);
  pthread_t thread;
  if (to_worker < 0 || to_window < 0 || pthread_create(&thread, NULL, worker, NULL) != 0) {
    perror("bar_floor");
    return 1;
  }
  struct pollfd waits[2] = {{ConnectionNumber(display), POLLIN, 0}, {to_window, POLLIN, 0}};
  int64_t next_tick = now_ms() + 1000;
  for (unsigned second = 0;;) {
    int64_t left = next_tick - now_ms();
    poll(waits, 2, left > 0 ? (int)left : 0);
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
    }
    if (waits[1].revents) {
      uint64_t n;
      if (read(to_window, &n, sizeof n) != sizeof n) return 1;
      memset(pixels, (int)(++second * 37u), sizeof pixels);
      XPutImage(display, window, DefaultGC(display, screen), cells, 0, 0, 0, 0, kPutWidth, kHeight);
      XFlush(display);
    }
    if (now_ms() >= next_tick) {
      next_tick += 1000;
      uint64_t one = 1;
      if (write(to_worker, &one, sizeof one) != sizeof one) return 1;
    }
  }
}
