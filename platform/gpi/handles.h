// Handle tables: every graphics object is reached through a small integer that carries
// its kind in the top bits and a serial number below, never through a raw pointer. Serials
// are not reused until they wrap, so a stale handle or one of another kind finds nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/base/types.h"

namespace tvx::gpi {

enum class HandleKind : uint32_t { Space = 1, Context = 2, Bitmap = 3 };

// Not thread-safe by itself: the graphics registry's lock guards every table.
template <class T>
class HandleTable {
 public:
  explicit HandleTable(HandleKind kind) : kind_(kind) {}

  LHANDLE add(std::unique_ptr<T> object) {
    LHANDLE h;
    do {
      h = (LHANDLE(kind_) << kSerialBits) | next_;
      next_ = next_ == kSerialMask ? 1 : next_ + 1;
    } while (items_.count(h) != 0);
    items_.emplace(h, std::move(object));
    return h;
  }

  T* find(LHANDLE h) const {
    auto it = items_.find(h);
    return it == items_.end() ? nullptr : it->second.get();
  }

  std::unique_ptr<T> take(LHANDLE h) {
    auto it = items_.find(h);
    if (it == items_.end()) return nullptr;
    std::unique_ptr<T> object = std::move(it->second);
    items_.erase(it);
    return object;
  }

 private:
  static constexpr unsigned kSerialBits = 24;
  static constexpr uint32_t kSerialMask = (1u << kSerialBits) - 1;
  HandleKind kind_;
  uint32_t next_ = 1;
  std::unordered_map<LHANDLE, std::unique_ptr<T>> items_;
};

}  // namespace tvx::gpi
