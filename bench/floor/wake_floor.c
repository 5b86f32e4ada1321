/* What waking up costs a program on this machine, with no work at all: the floor under any
 * program that runs on a one-second timer.
 *
 *   wake_floor 1   one thread, woken by its timer once a second (a clock's tick)
 *   wake_floor 3   a window thread woken by its timer posts a second thread, which answers
 *                  it at once: three wake-ups a second, as in the bar (the tick, the update
 *                  pass, the pass's texts handed back to the window thread)
 *
 * Runs until it is killed. */
#include <poll.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>

static int to_worker, to_window;

static void* worker(void* unused) {
  (void)unused;
  uint64_t n;
  while (read(to_worker, &n, sizeof n) == sizeof n) {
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

int main(int argc, char** argv) {
  int wakes = argc > 1 ? atoi(argv[1]) : 1;
  if (wakes != 1 && wakes != 3) {
    fprintf(stderr, "usage: wake_floor 1|3\n");
    return 2;
  }
  to_worker = eventfd(0, 0);
  to_window = eventfd(0, 0);
  pthread_t thread;
  // The clock's floor has no second thread: one asleep would still be part of what it measures.
  if (to_worker < 0 || to_window < 0 || (wakes == 3 && pthread_create(&thread, NULL, worker, NULL) != 0)) {
    perror("wake_floor");
    return 1;
  }
  struct pollfd window = {to_window, POLLIN, 0};
  int64_t next_tick = now_ms() + 1000;
  for (;;) {
    int64_t left = next_tick - now_ms();
    if (poll(&window, 1, left > 0 ? (int)left : 0) > 0) {
      uint64_t n;
      if (read(to_window, &n, sizeof n) != sizeof n) return 1;
      continue;
    }
    next_tick += 1000;
    if (wakes == 3) {
      uint64_t one = 1;
      if (write(to_worker, &one, sizeof one) != sizeof one) return 1;
    }
  }
}
