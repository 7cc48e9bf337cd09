// The lines of objdump's --dwarf=info listing taken apart: an entry's tag line (depth, offset,
// tag) and its attribute lines (name, value), and the values they carry. Portable; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sextant {

constexpr int32_t DW_DEPTH_MAX = 256;

// " <1><2629>: Abbrev Number: 4 (DW_TAG_structure_type)"; an end-of-children mark has no tag.
struct DwTagLine {
    int32_t depth = 0;
    uint32_t offset = 0;
    std::string_view tag;  // "DW_TAG_structure_type", empty for ": Abbrev Number: 0"
};

// "    <262a>   DW_AT_byte_size   : 12"
struct DwAttrLine {
    std::string_view name;   // "DW_AT_byte_size"
    std::string_view value;  // "12": after ": ", trailing blanks and tabs removed
};

bool DW_TAG_LINE(std::string_view line, DwTagLine& out);
bool DW_ATTR_LINE(std::string_view line, DwAttrLine& out);

// A name as objdump writes it: plain, or after "(indirect string, offset: 0x..): " when the
// string lives in .debug_str (or .debug_line_str).
std::string_view DW_NAME_VALUE(std::string_view value);
// "<0x25d9>": the offset of the entry referred to; false when the value is no reference.
bool DW_REF_VALUE(std::string_view value, uint32_t& out);
// "0x4015b0" or a plain number: an address or a length.
bool DW_ADDRESS_VALUE(std::string_view value, uint32_t& out);
// The leading signed decimal number ("12", "29\t(C11)", "-1").
bool DW_NUMBER_VALUE(std::string_view value, int64_t& out);

// A location expression as objdump explains it: "2 byte block: 91 70 \t(DW_OP_fbreg: -16)".
struct DwLocation {
    std::string_view op;  // "DW_OP_fbreg", "DW_OP_addr", "DW_OP_breg5", "DW_OP_plus_uconst"
    int64_t value = 0;    // DW_OP_addr's is hexadecimal in the listing
};
bool DW_LOCATION_VALUE(std::string_view value, DwLocation& out);

}  // namespace sextant
