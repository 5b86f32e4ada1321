// The RandR and X-Resource client libraries are loaded when the backend first calls them, not
// when a program starts: a program that never asks for the monitors or another program's
// process (the clock on its own) never maps them, nor libXrender under RandR. Every entry
// point the backend uses is defined here under its own name and calls the library's own,
// looked up once. Without the library a call fails as it does on a server without the
// extension: the query answers False, so the backend takes the whole screen as one monitor
// and knows no other program's process.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/XRes.h>
#include <dlfcn.h>

#include "platform/base/library_entry.h"

namespace {

void* randr() {
  static void* const handle = dlopen("libXrandr.so.2", RTLD_NOW | RTLD_LOCAL);
  return handle;
}
void* xres() {
  static void* const handle = dlopen("libXRes.so.1", RTLD_NOW | RTLD_LOCAL);
  return handle;
}

using tvx::library_entry;

}  // namespace

// ---- RandR ----------------------------------------------------------------------------------

Bool XRRQueryExtension(Display* dpy, int* event_base, int* error_base) {
  static const auto real = library_entry<decltype(XRRQueryExtension)>(randr(), "XRRQueryExtension");
  return real ? real(dpy, event_base, error_base) : False;
}

Status XRRQueryVersion(Display* dpy, int* major, int* minor) {
  static const auto real = library_entry<decltype(XRRQueryVersion)>(randr(), "XRRQueryVersion");
  return real ? real(dpy, major, minor) : 0;
}

XRRMonitorInfo* XRRGetMonitors(Display* dpy, Window window, Bool active, int* count) {
  static const auto real = library_entry<decltype(XRRGetMonitors)>(randr(), "XRRGetMonitors");
  if (!real) {
    *count = 0;
    return nullptr;
  }
  return real(dpy, window, active, count);
}

void XRRFreeMonitors(XRRMonitorInfo* monitors) {
  static const auto real = library_entry<decltype(XRRFreeMonitors)>(randr(), "XRRFreeMonitors");
  if (real) real(monitors);
}

// ---- X-Resource -----------------------------------------------------------------------------

Bool XResQueryExtension(Display* dpy, int* event_base, int* error_base) {
  static const auto real = library_entry<decltype(XResQueryExtension)>(xres(), "XResQueryExtension");
  return real ? real(dpy, event_base, error_base) : False;
}

Status XResQueryVersion(Display* dpy, int* major, int* minor) {
  static const auto real = library_entry<decltype(XResQueryVersion)>(xres(), "XResQueryVersion");
  return real ? real(dpy, major, minor) : 0;
}

Status XResQueryClientIds(Display* dpy, long num_specs, XResClientIdSpec* specs, long* num_ids,
                          XResClientIdValue** values) {
  static const auto real = library_entry<decltype(XResQueryClientIds)>(xres(), "XResQueryClientIds");
  return real ? real(dpy, num_specs, specs, num_ids, values) : BadImplementation;
}

XResClientIdType XResGetClientIdType(XResClientIdValue* value) {
  static const auto real = library_entry<decltype(XResGetClientIdType)>(xres(), "XResGetClientIdType");
  return real ? real(value) : XRES_CLIENT_ID_NR;
}

pid_t XResGetClientPid(XResClientIdValue* value) {
  static const auto real = library_entry<decltype(XResGetClientPid)>(xres(), "XResGetClientPid");
  return real ? real(value) : -1;
}

void XResClientIdsDestroy(long num_ids, XResClientIdValue* values) {
  static const auto real = library_entry<decltype(XResClientIdsDestroy)>(xres(), "XResClientIdsDestroy");
  if (real) real(num_ids, values);
}
