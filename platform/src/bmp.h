// Decoding BMP files into surfaces: 1-bit files stay monochrome, deeper ones become 24-bit colour.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "surface.h"

namespace hh {

std::optional<Surface> decodeBmp(const uint8_t* data, size_t size);

}  // namespace hh
