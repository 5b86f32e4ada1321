// A worker thread's per-pass readings.
#include "pipe/sources/sources.h"

namespace tvx::pipe {

void WorkerContext::new_pass() {
  have_country_ = false;
  check_requests = 0;
  traffic.taken = false;
}

const Country& WorkerContext::country() {
  if (!have_country_) {
    country_ = country_query();
    have_country_ = true;
  }
  return country_;
}

}  // namespace tvx::pipe
