// The backend factory every program uses.
#include "platform/backend_choice.h"

#include <cstdlib>

#include "platform/headless/headless.h"
#include "platform/win/backend.h"

namespace tvx {
namespace {

std::unique_ptr<win::Backend> headless_factory() { return headless::make_backend(); }

std::unique_ptr<win::Backend> automatic_factory() {
  const char* display = std::getenv("DISPLAY");
  if (display && *display) {
    // The X11 backend joins here once it exists.
  }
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
