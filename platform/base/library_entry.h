// Libraries loaded at their first call rather than when a program starts: the entry points
// such a library's stand-ins forward to, looked up by name with their declared type.
#pragma once

#include <dlfcn.h>

namespace tvx {

// The library's own definition of `name`, null when the library or the name is missing.
template <class F>
F* library_entry(void* library, const char* name) {
  return library ? reinterpret_cast<F*>(dlsym(library, name)) : nullptr;
}

}  // namespace tvx
