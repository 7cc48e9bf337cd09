// Opaque handles of the window layer that the portable tables and the view seam keep: a tree item
// and a file handle, as plain integers so that the portable code never sees the Windows types.
// Any thread.
#pragma once

#include <cstdint>

namespace sextant {

using TVHANDLE = std::uintptr_t;  // an item of a tree view, 0 = none
using OSHANDLE = std::uintptr_t;  // a file or object handle, 0 = none

}  // namespace sextant
