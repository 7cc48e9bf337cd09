// The layout of the debuggee runtime's dynamic-array descriptor, shared by the running variables
// (which read it whole) and the value formatting (which reads the fields it shows). Any thread.
#pragma once

#include <array>
#include <cstdint>

namespace sextant {

// One dimension of the descriptor (32-bit fields, little-endian).
struct FBARRAY_DIM {
    static constexpr uint32_t OFS_ELEMENTS = 0;
    static constexpr uint32_t OFS_LBOUND = 4;
    static constexpr uint32_t OFS_UBOUND = 8;

    uint32_t ELEMENTS = 0;
    int32_t LBOUND = 0;
    int32_t UBOUND = 0;
};
struct FBARRAY {
    static constexpr uint32_t OFS_DATA = 0;  // the (virtual) element whose indexes are all 0
    static constexpr uint32_t OFS_PTR = 4;   // first allocated element; 0 = no storage
    static constexpr uint32_t OFS_SIZE = 8;  // storage size in bytes
    static constexpr uint32_t OFS_ELEMENT_LEN = 12;
    static constexpr uint32_t OFS_DIMENSIONS = 16;
    static constexpr uint32_t OFS_DIMTB = 20;  // DIMTB[d] at OFS_DIMTB + DIMSIZE * d
    static constexpr uint32_t DIMSIZE = 12;
    static constexpr uint32_t MAXDIMENSIONS = 8;  // the runtime never makes more

    uint32_t DATA = 0;
    uint32_t PTR = 0;
    uint32_t SIZE = 0;
    uint32_t ELEMENT_LEN = 0;
    uint32_t DIMENSIONS = 0;
    std::array<FBARRAY_DIM, MAXDIMENSIONS> DIMTB{};
};

}  // namespace sextant
