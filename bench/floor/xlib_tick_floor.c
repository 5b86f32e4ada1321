/* The least a clock drawn with Xlib can cost here: a window of the clock's size whose seconds
 * digit is put as one small image once a second, nothing else (no toolkit, no fonts, C only).
 * Runs until it is killed. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

enum { kWidth = 134, kHeight = 40, kDigitWidth = 16, kDigitHeight = 7 };

int main(void) {
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "xlib_tick_floor: no display\n");
    return 1;
  }
  int screen = DefaultScreen(display);
  Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, kWidth,
                                      kHeight, 0, 0, 0);
  long pid = getpid();
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                  PropModeReplace, (unsigned char*)&pid, 1);
  XMapWindow(display, window);
  XFlush(display);
  static char pixels[kDigitWidth * kDigitHeight * 4];
  XImage* digit = XCreateImage(display, DefaultVisual(display, screen), 24, ZPixmap, 0, pixels,
                               kDigitWidth, kDigitHeight, 32, 0);
  struct pollfd connection = {ConnectionNumber(display), POLLIN, 0};
  for (unsigned second = 0;; ++second) {
    poll(&connection, 1, 1000);
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
    }
    memset(pixels, (int)(second * 37u), sizeof pixels);
    XPutImage(display, window, DefaultGC(display, screen), digit, 0, 0, 100, 16, kDigitWidth,
              kDigitHeight);
    XFlush(display);
  }
}
