// The process's display backend, made on first use by the installed factory.
#include "platform/win/backend.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace tvx::win {
namespace {

struct Slot {
  std::mutex mutex;
  std::unique_ptr<Backend> backend;
  BackendFactory factory = nullptr;
};

Slot& slot() {
  // Allocated once and never deleted, so the slot stays usable during static destruction at exit.
  static Slot* s = new Slot;
  return *s;
}

}  // namespace

Backend& backend() {
  Slot& s = slot();
  std::lock_guard lock(s.mutex);
  // The backend is made under the mutex, so concurrent first calls get a single backend; with no
  // factory set, the process stops.
  if (!s.backend) {
    if (!s.factory) {
      std::fprintf(stderr, "tavix: no display backend available\n");
      std::abort();
    }
    s.backend = s.factory();
  }
  return *s.backend;
}

void set_backend_factory(BackendFactory factory) {
  std::lock_guard lock(slot().mutex);
  slot().factory = factory;
}

void install_backend(std::unique_ptr<Backend> b) {
  std::lock_guard lock(slot().mutex);
  // Replacing the backend destroys the previous one, so references taken from backend() before
  // this call must not be used.
  slot().backend = std::move(b);
}

}  // namespace tvx::win
