// The reading of objdump's --dwarf=info listing into the tables: the program's own compilation
// unit, its types and their components, procedures, parameters and variables. References stay
// entry offsets until the listing is complete (dwarf_resolve.h). Debug thread, while the debuggee
// is stopped in the event that mapped the image.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "debuginfo/dwarf_text.h"

namespace sextant {

// The type behind an enumeration without a DW_AT_type of its own: Integer.
constexpr uint32_t DW_REF_INTEGER = 0xFFFFFFFFu;

class DwarfInfoReader {
public:
    // NFILE: the image's full file name; ADRDIFF: its load base minus its preferred base.
    DwarfInfoReader(const std::string& NFILE, uint32_t ADRDIFF, bool is_dll);

    // One line of the listing, without its line end.
    void line(std::string_view text);
    // The listing ended (possibly in the middle of an entry): the last entry is handled.
    void finish();

    bool module_found() const { return found_; }
    // The name of the unit looked for: the image's with ".c" for its extension, in lower case.
    const std::string& expected_unit() const { return expected_; }
    // Folder of the loaded unit with "/" separators and a trailing "/".
    const std::string& COMPDIR() const { return compdir_; }
    // C base types met in the unit, by entry offset: the predefined type of the same size and sign.
    const std::unordered_map<uint32_t, int32_t>& c_base_types() const { return c_base_; }

private:
    struct Attr {
        std::string name;
        std::string value;
    };
    const Attr* attr(const char* name) const;
    bool ref(const char* name, uint32_t& out) const;
    // The value of the entry's attribute, empty when it has none; valid while the entry is.
    const std::string& text(const char* name) const;
    std::string name_value() const;
    void dispatch();
    bool inside_kept_procedure() const;
    const std::string& parent_tag() const;

    void compile_unit();
    void record(bool is_union);
    void member();
    void add_type(int32_t what, const char* full_title);
    void pointer_like(int32_t what, const char* full_title, const char* name, bool follow);
    void array();
    void subrange();
    void named(uint32_t target_or_none, bool has_target);
    void base_type();
    void enumeration();
    void variable();
    void parameter();
    void procedure();
    void not_managed();
    bool full(const char* title);

    std::string expected_;
    uint32_t ADRDIFF_;
    bool is_dll_;
    bool FLAGMODULE_ = false;
    bool found_ = false;
    std::string compdir_;

    // The entry being gathered: its tag line and attributes.
    std::string tag_line_;
    DwTagLine tag_{};
    std::string tag_name_;
    std::vector<Attr> attrs_;
    bool have_entry_ = false;

    std::vector<std::string> parents_;  // tag of the entry at each depth, while its children follow
    int32_t record_ = 0;                // UDT index whose components follow, 0 = none
    bool union_ = false;
    int32_t proc_depth_ = -1;                      // depth of the kept procedure whose children follow
    int32_t skip_depth_ = -1;                      // children deeper than this are skipped
    std::unordered_map<uint32_t, Attr> declared_;  // declarations' name and type, by offset
    std::unordered_map<uint32_t, uint32_t> declared_type_;
    std::unordered_map<uint32_t, int32_t> c_base_;
    std::set<std::string> told_;  // the limit messages shown
};

}  // namespace sextant
