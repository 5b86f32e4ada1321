// The table of device names and their openers.
#include <strings.h>

#include <map>
#include <mutex>

#include "platform/dos/handle_table.h"

namespace tvx::dos {
namespace {

struct Caseless {
  // Ordering with strcasecmp makes names that differ only in case the same key of the map.
  bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

struct Devices {
  std::mutex mutex;
  std::map<std::string, DeviceOpener, Caseless> openers;
  std::map<ULONG, HandlelessRequest> handleless;
};

Devices& devices() {
  // The table is allocated once and never deleted, so it has no destructor to run at exit.
  static Devices* d = new Devices;
  return *d;
}

}  // namespace

DeviceOpener register_device(const std::string& name, DeviceOpener opener) {
  Devices& d = devices();
  std::lock_guard lock(d.mutex);
  DeviceOpener previous;
  // The old opener is moved out and its entry erased, because emplace would not overwrite a key
  // that already exists.
  if (const auto it = d.openers.find(name); it != d.openers.end()) {
    previous = std::move(it->second);
    d.openers.erase(it);
  }
  // An empty opener removes the name and adds nothing in its place.
  if (opener) d.openers.emplace(name, std::move(opener));
  return previous;
}

DeviceOpener find_device_opener(const char* name) {
  Devices& d = devices();
  std::lock_guard lock(d.mutex);
  const auto it = d.openers.find(name);
  // A copy is returned, so the caller runs the opener after the lock is released.
  return it == d.openers.end() ? DeviceOpener{} : it->second;
}

HandlelessRequest register_handleless_category(ULONG category, HandlelessRequest handler) {
  Devices& d = devices();
  std::lock_guard lock(d.mutex);
  HandlelessRequest previous;
  // This follows the same erase-then-emplace steps as register_device, with an empty handler
  // removing the category.
  if (const auto it = d.handleless.find(category); it != d.handleless.end()) {
    previous = std::move(it->second);
    d.handleless.erase(it);
  }
  if (handler) d.handleless.emplace(category, std::move(handler));
  return previous;
}

HandlelessRequest find_handleless_request(ULONG category) {
  Devices& d = devices();
  std::lock_guard lock(d.mutex);
  const auto it = d.handleless.find(category);
  return it == d.handleless.end() ? HandlelessRequest{} : it->second;
}

}  // namespace tvx::dos
