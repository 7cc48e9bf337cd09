// The finishing of a DWARF loading: entry offsets translated into table indexes, then every type
// chain followed down to a record or predefined type, counting pointer levels and collecting
// array bounds. Debug thread, while the debuggee is stopped.
#pragma once

#include <cstdint>
#include <unordered_map>

namespace sextant {

// c_base: the C base types of the unit by offset, with the predefined type each stands for.
void DW_REPLACE_INDEX(const std::unordered_map<uint32_t, int32_t>& c_base);
// From type T down to a record or predefined type: the index reached (0 Unknown); `*PTRPTR` gets
// the pointer code, `*ARRPTR` the ARR entry made for an array on the way.
int32_t DW_UDT_LOOP(int32_t T, int32_t* ARRPTR, int32_t* PTRPTR);
void DW_LOAD_SEXTANT();

}  // namespace sextant
