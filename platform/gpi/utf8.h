// Text bytes to characters: UTF-8, with any byte that does not start a valid sequence
// taken as a Latin-1 character on its own, so no input is lost or rejected.
#pragma once

#include <cstddef>
#include <string>

namespace tvx::gpi {

std::u32string decode_text(const char* bytes, size_t count);

}  // namespace tvx::gpi
