// The full check of the global position record.
#pragma once

#include <cstddef>

// Recomputes everything redundant from the piece sets and compares; on failure writes what
// differs into the buffer (when given). Used by debug-build assertions and by tests.
bool positionIsOk(char* whatDiffers = nullptr, size_t size = 0);
