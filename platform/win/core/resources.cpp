// The template registry: dialog and menu templates by module and id, as each module
// registered them at start-up.
#include "platform/win/resources.h"

#include <map>
#include <mutex>
#include <utility>

namespace tvx::win {
namespace {

struct Registry {
  std::mutex lock;
  std::map<std::pair<HMODULE, ULONG>, const DlgTemplate*> dialogs;
  std::map<std::pair<HMODULE, ULONG>, const MenuTemplate*> menus;
};

Registry& registry() {
  static Registry* r = new Registry;  // kept to the end: modules register from static objects
  return *r;
}

}  // namespace

void register_dialogs(HMODULE module, std::initializer_list<const DlgTemplate*> dialogs) {
  std::lock_guard lock(registry().lock);
  for (const DlgTemplate* d : dialogs) {
    if (d) registry().dialogs[{module, d->id}] = d;
  }
}

void register_menus(HMODULE module, std::initializer_list<const MenuTemplate*> menus) {
  std::lock_guard lock(registry().lock);
  for (const MenuTemplate* m : menus) {
    if (m) registry().menus[{module, m->id}] = m;
  }
}

const DlgTemplate* find_dialog_template(HMODULE module, ULONG id) {
  std::lock_guard lock(registry().lock);
  auto it = registry().dialogs.find({module, id});
  return it == registry().dialogs.end() ? nullptr : it->second;
}

const MenuTemplate* find_menu_template(HMODULE module, ULONG id) {
  std::lock_guard lock(registry().lock);
  auto it = registry().menus.find({module, id});
  return it == registry().menus.end() ? nullptr : it->second;
}

}  // namespace tvx::win
