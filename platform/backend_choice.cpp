// The backend factory every program uses.
#include "platform/backend_choice.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/app/user_files.h"
#include "platform/headless/headless.h"
#include "platform/win/backend.h"
#include "platform/x11/x11.h"

namespace tvx {
namespace {

std::unique_ptr<win::Backend> headless_factory() { return headless::make_backend(); }

std::unique_ptr<win::Backend> automatic_factory() {
  std::string why;
  const char* display = std::getenv("DISPLAY");
  if (display && *display) {
    if (std::unique_ptr<win::Backend> x11 = x11::make_backend(nullptr, &why)) return x11;
    // A display was named and cannot be reached: running unseen would look like success to
    // the autostart script or the user who started us.
    std::fprintf(stderr, "%s: %s (--headless runs without a display)\n", app::program_name(), why.c_str());
    std::exit(1);
  }
  // The factory runs once per process, so this is said once.
  std::fprintf(stderr, "%s: DISPLAY is not set: the windows stay in memory (headless)\n", app::program_name());
  return headless::make_backend();
}

struct Registrar {
  Registrar() { win::set_backend_factory(automatic_factory); }
} registrar;

}  // namespace

void choose_display(Display choice) {
  win::set_backend_factory(choice == Display::Headless ? headless_factory : automatic_factory);
}

const char* display_name() { return win::backend().name(); }

}  // namespace tvx
