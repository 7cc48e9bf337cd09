// The reading of objdump's --dwarf=info listing. Each entry is gathered whole (its tag line and
// the attribute lines after it) and handled when the next tag line arrives, by attribute name:
// gcc versions differ in which attributes they write and in their order, and a listing cut off
// in an entry leaves only that entry unread. Debug thread, while the debuggee is stopped.
#include "debuginfo/dwarf_info.h"

#include <cctype>

#include "core/messages.h"
#include "core/view.h"
#include "debuginfo/gcc_translate.h"
#include "debuginfo/proc_names.h"
#include "debuginfo/tables.h"
#include "debuginfo/type_index.h"
#include "debuginfo/type_strings.h"

namespace sextant {

namespace {

// Fills the global tables UDT, CUDT, PROC, VRB and EXCLDLINES from one compile unit, the one named
// after the image. dispatch() first updates the nesting state (parents_, proc_depth_, skip_depth_,
// record_), and the handlers use it to decide what a member, dimension, parameter or variable
// belongs to. Types are referred to by listing offset, kept as INDEX in a type's slot and as TYP
// where the type is used, so an entry may name a type that comes later. Lines must arrive in
// listing order, with finish() after the last one.
constexpr int32_t DIMS_MAX = 5;
constexpr size_t ATTRS_MAX = 64;

std::string lower(std::string s) {
    // The cast to unsigned char matters: tolower is undefined for negative values, which bytes
    // above 127 would give where char is signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool starts(const std::string& s, const char* head) { return s.rfind(head, 0) == 0; }

// The unit the image's own module was compiled from: "prog.c" for "D:\dir\prog.exe".
std::string unit_of(const std::string& NFILE) {
    std::string name =
        NFILE.substr(NFILE.find_last_of(":\\/") == std::string::npos ? 0 : NFILE.find_last_of(":\\/") + 1);
    const std::string low = lower(name);
    // The length test keeps the compare offset from wrapping below zero for short names. Other
    // extensions stay as they are, and the result is in lower case because compile_unit() compares
    // it with a lowered unit name.
    if (low.size() > 4 &&
        (low.compare(low.size() - 4, 4, ".exe") == 0 || low.compare(low.size() - 4, 4, ".dll") == 0))
        name.replace(name.size() - 4, 4, ".c");
    return lower(name);
}

// The predefined type a typedef or base type of the compiler stands for, 0 when none.
int32_t predefined_of(const std::string& NM, bool& index_only) {
    struct Map {
        const char* name;
        int32_t type;
        bool index_only;
    };
    static const Map MAP[] = {
        {"integer", 1, false}, {"int32", 1, false},  {"byte", 2, false},      {"int8", 2, false},
        {"ubyte", 3, false},   {"uint8", 3, false},  {"uinteger", 8, false},  {"uint32", 8, false},
        {"longint", 9, false}, {"int64", 9, false},  {"ulongint", 10, false}, {"uint64", 10, false},
        {"int16", 5, false},   {"ushort", 6, false}, {"uint16", 6, false},    {"single", 11, false},
        {"float", 11, false},  {"double", 12, true}, {"FBSTRING", 13, true},  {"boolean", 16, true},
    };
    for (const Map& m : MAP)
        if (NM == m.name) {
            // index_only tells named() to refresh just the INDEX of the predefined slot and leave
            // its TYP alone.
            index_only = m.index_only;
            return m.type;
        }
    return 0;
}

// gcc's own names of the C types behind the compiler's typedefs: they make no type of their own.
// A reference straight to one (the C file used the C type) still resolves, by size and sign.
int32_t c_base_type(const std::string& NM) {
    struct Map {
        const char* name;
        int32_t type;
    };
    static const Map MAP[] = {
        {"signed char", 2},
        {"unsigned char", 3},
        {"short unsigned int", 6},
        {"unsigned int", 8},
        {"int", 1},
        {"long unsigned int", 8},
        {"long long int", 9},
        {"long long unsigned int", 10},
        {"short int", 5},
        {"long int", 1},
        {"char", 2},
        {"sizetype", 1},
        {"_Bool", 16},
    };
    for (const Map& m : MAP)
        if (NM == m.name) return m.type;
    return 0;
}

}  // namespace

DwarfInfoReader::DwarfInfoReader(const std::string& NFILE, uint32_t ADRDIFF, bool is_dll)
    : expected_(unit_of(NFILE)), ADRDIFF_(ADRDIFF), is_dll_(is_dll) {}

void DwarfInfoReader::line(std::string_view text) {
    DwTagLine tag;
    if (DW_TAG_LINE(text, tag)) {
        // The pending entry has to be handled before tag_ and attrs_ are overwritten with the new
        // one.
        if (have_entry_) dispatch();
        tag_ = tag;
        tag_name_.assign(tag.tag);
        // tag_.tag is set from the member copy, so the entry does not depend on the caller's text
        // once this call has returned.
        tag_.tag = tag_name_;
        tag_line_.assign(text);
        attrs_.clear();
        have_entry_ = true;
        return;
    }
    DwAttrLine a;
    // An entry has a dozen attributes: more are no entry of the compiler's, and are not kept.
    if (have_entry_ && attrs_.size() < ATTRS_MAX && DW_ATTR_LINE(text, a))
        attrs_.push_back({std::string(a.name), std::string(a.value)});
}

void DwarfInfoReader::finish() {
    // The last entry has no tag line after it to trigger its handling. Clearing the flag
    // afterwards makes a second call do nothing.
    if (have_entry_) dispatch();
    have_entry_ = false;
}

// A full table refuses each further entry; the user is told once per kind and loading.
bool DwarfInfoReader::full(const char* title) {
    if (UDTMAX < TYPESTORABLE) return false;
    // insert() reports true only for a title not yet in the set, which limits the message to once
    // per title for this reader.
    if (told_.insert(title).second) UI_MESSAGE(title, "Max limit reached 80000");
    return true;
}

// The first attribute of that name wins. The pointer leads into attrs_ and is good until line()
// clears the list for the next entry.
const DwarfInfoReader::Attr* DwarfInfoReader::attr(const char* name) const {
    for (const Attr& a : attrs_)
        if (a.name == name) return &a;
    return nullptr;
}

bool DwarfInfoReader::ref(const char* name, uint32_t& out) const {
    const Attr* a = attr(name);
    // When the attribute is absent `out` is left untouched, so callers preset it to 0.
    return a && DW_REF_VALUE(a->value, out);
}

const std::string& DwarfInfoReader::text(const char* name) const {
    static const std::string none;
    const Attr* a = attr(name);
    return a ? a->value : none;
}

std::string DwarfInfoReader::name_value() const {
    const Attr* a = attr("DW_AT_name");
    return a ? std::string(DW_NAME_VALUE(a->value)) : std::string();
}

const std::string& DwarfInfoReader::parent_tag() const {
    static const std::string none;
    const size_t d = static_cast<size_t>(tag_.depth);
    // parents_ is indexed by depth, so the parent of an entry at depth 2 is parents_[1]. Depth 0
    // is never pushed and slot 0 stays empty.
    return d >= 1 && d - 1 < parents_.size() ? parents_[d - 1] : none;
}

bool DwarfInfoReader::inside_kept_procedure() const { return proc_depth_ >= 0 && tag_.depth > proc_depth_; }

void DwarfInfoReader::dispatch() {
    const int32_t depth = tag_.depth;
    if (depth == 0) {
        FLAGMODULE_ = false;
        parents_.clear();
        if (tag_name_ == "DW_TAG_compile_unit") compile_unit();
        return;
    }
    // Entries end where one of the same or a lower depth begins.
    if (proc_depth_ >= depth) proc_depth_ = -1;
    if (skip_depth_ >= depth) skip_depth_ = -1;
    if (record_ && depth <= 1) record_ = 0;
    // Cuts or pads the list to exactly `depth` slots, so that the push below lands at index
    // `depth`. After an entry at depth 3, one at depth 1 drops slots 1 to 3 and puts its own tag
    // in slot 1.
    if (parents_.size() > static_cast<size_t>(depth)) parents_.resize(static_cast<size_t>(depth));
    while (parents_.size() < static_cast<size_t>(depth)) parents_.emplace_back();
    if (!tag_name_.empty()) parents_.push_back(tag_name_);
    // This test comes after the bookkeeping on purpose: ignored entries must still end scopes and
    // update parents_, or a later entry would be given the wrong owner.
    if (!FLAGMODULE_ || tag_name_.empty() || skip_depth_ >= 0) return;

    const std::string& t = tag_name_;
    if (t == "DW_TAG_subroutine_type") {
        pointer_like(4, "Storing UDT prctype", nullptr, false);
        skip_depth_ = depth;  // its parameters are the procedure type's, not a procedure's
    } else if (t == "DW_TAG_structure_type") {
        record(false);
    } else if (t == "DW_TAG_union_type") {
        record(true);
    } else if (t == "DW_TAG_member") {
        member();
    } else if (t == "DW_TAG_pointer_type" || t == "DW_TAG_reference_type") {
        pointer_like(2, "Storing UDT pointer", nullptr, false);
    } else if (t == "DW_TAG_typedef") {
        uint32_t target = 0;
        const bool has = ref("DW_AT_type", target);
        named(target, has);
    } else if (t == "DW_TAG_base_type") {
        base_type();
    } else if (t == "DW_TAG_array_type") {
        array();
    } else if (t == "DW_TAG_subrange_type") {
        subrange();
    } else if (t == "DW_TAG_variable") {
        variable();
    } else if (t == "DW_TAG_subprogram") {
        procedure();
    } else if (t == "DW_TAG_formal_parameter") {
        parameter();
    } else if (t == "DW_TAG_const_type") {
        pointer_like(5, "Storing UDT const", "CONST", true);
    } else if (t == "DW_TAG_volatile_type" || t == "DW_TAG_restrict_type") {
        pointer_like(5, "Storing UDT const", "", true);
    } else if (t == "DW_TAG_enumeration_type") {
        enumeration();
    } else if (t == "DW_TAG_label" || t == "DW_TAG_lexical_block" || t == "DW_TAG_enumerator" ||
               t == "DW_TAG_unspecified_parameters") {
        // skip_depth_ is not set here, so variables inside a lexical block are still dispatched
        // and recorded for the enclosing procedure.
        return;
    } else {
        not_managed();
    }
}

void DwarfInfoReader::compile_unit() {
    std::string name = name_value();
    std::string dir;
    // A folder within the unit's name takes precedence; the compilation directory serves when the
    // name has none.
    const size_t cut = name.find_last_of("\\/");
    if (cut != std::string::npos) {
        dir = name.substr(0, cut + 1);
        name = name.substr(cut + 1);
    } else {
        dir = std::string(DW_NAME_VALUE(text("DW_AT_comp_dir"))) + "\\";
    }
    if (lower(name) != expected_ || found_) return;  // one unit per image: the first named like it
    FLAGMODULE_ = true;
    found_ = true;
    if (!is_dll_) FLAGMAIN = 0;
    // Brings the folder to forward slashes with a single one at the end: a comp_dir of "D:\prog\"
    // gets another backslash above, becomes "D:/prog//" and ends as "D:/prog/".
    for (char& c : dir)
        if (c == '\\') c = '/';
    while (dir.size() >= 2 && dir[dir.size() - 1] == '/' && dir[dir.size() - 2] == '/') dir.pop_back();
    compdir_ = dir;
    uint32_t low = 0, high = 0;
    if (DW_ADDRESS_VALUE(text("DW_AT_low_pc"), low) && DW_ADDRESS_VALUE(text("DW_AT_high_pc"), high)) {
        // DW_AT_high_pc is an address in older DWARF and may be a length from version 4 on. A
        // value below low_pc is taken as a length: low 0x401000 with high 0x250 ends at 0x401250.
        const uint32_t end = high < low ? low + high : high;
        // PROCFN is only ever raised here, so an image lying lower does not reduce it.
        if (end + ADRDIFF_ > PROCFN) PROCFN = end + ADRDIFF_;
    }
}

void DwarfInfoReader::add_type(int32_t what, const char* full_title) {
    // Handlers test full() themselves before calling: after a refusal UDT[UDTMAX] is still the
    // previous type, and they would write their fields over it.
    if (full(full_title)) return;
    ++UDTMAX;
    TYPE_SLOT_FILLED(UDTMAX);
    TUDT& u = UDT[UDTMAX];
    // The slot is cleared first, so a handler needs to set only the fields its kind uses.
    u = TUDT{};
    u.WHAT = what;
    u.INDEX = static_cast<int32_t>(tag_.offset);
}

void DwarfInfoReader::record(bool is_union) {
    // Cleared before the early returns below, so that the members of a record that gets no slot
    // are dropped by member() instead of joining the previous record.
    record_ = 0;
    union_ = is_union;
    std::string NM = name_value();
    int64_t size = 0;
    DW_NUMBER_VALUE(text("DW_AT_byte_size"), size);
    if (NM == "$fb_Object") {
        UDT[TYPE_OBJECT].INDEX = static_cast<int32_t>(tag_.offset);
        return;
    }
    // The compiler's string descriptor, named or not, is the predefined String.
    if (NM == "_string" || (NM.empty() && size == 12 && !is_union)) return;
    if (full("Storing UDT")) return;
    if (!NM.empty()) REMOVE_GCC(NM);
    add_type(1, "Storing UDT");
    TUDT& u = UDT[UDTMAX];
    u.NM = NM;
    u.LG = static_cast<int32_t>(size);
    // Members occupy consecutive CUDT slots from LB to UB, and member() moves UB on. With CUDTNB
    // at 40, three members give LB 41 and UB 43.
    u.LB = CUDTNB + 1;
    record_ = UDTMAX;
}

void DwarfInfoReader::member() {
    if (!record_ || parent_tag() != (union_ ? "DW_TAG_union_type" : "DW_TAG_structure_type")) return;
    if (CUDTNB >= CUDTMAX) {
        if (told_.insert("Storing CUDT").second) UI_MESSAGE("Storing CUDT", "Max limit reached 100000");
        return;
    }
    ++CUDTNB;
    TCUDT& c = CUDT[CUDTNB];
    c = TCUDT{};
    c.NM = name_value();
    uint32_t target = 0;
    ref("DW_AT_type", target);
    // This is the listing offset of the member's type, the same kind of number add_type() keeps in
    // INDEX, and not a UDT slot number.
    c.TYP = static_cast<int32_t>(target);
    if (!union_) {
        // DWARF 2 writes a location expression ("(DW_OP_plus_uconst: 4)"), later forms a number.
        const std::string where = text("DW_AT_data_member_location");
        DwLocation loc;
        int64_t n = 0;
        if (DW_LOCATION_VALUE(where, loc))
            c.OFS = static_cast<uint32_t>(loc.value);
        else if (DW_NUMBER_VALUE(where, n))
            c.OFS = static_cast<uint32_t>(n);
    }
    UDT[record_].UB = CUDTNB;
}

// Shared by pointers (2), procedure types (4) and qualifiers (5). A non-null `name` also sets the
// size to 4, and `follow` chooses what a missing target means.
void DwarfInfoReader::pointer_like(int32_t what, const char* full_title, const char* name, bool follow) {
    if (full(full_title)) return;
    add_type(what, full_title);
    TUDT& u = UDT[UDTMAX];
    uint32_t target = 0;
    const bool has = ref("DW_AT_type", target);
    if (name) {
        u.NM = name;
        u.LG = 4;
    }
    if (what == 4) u.NM = has ? "Function" : "Sub";
    // A pointer to nothing, a procedure type without a result: Void. A qualifier of nothing
    // (const void) ends the chain.
    u.TYP = has ? static_cast<int32_t>(target) : (follow ? 0 : TYPE_VOID);
}

void DwarfInfoReader::array() {
    if (full("Storing UDT array")) return;
    add_type(3, "Storing UDT array");
    uint32_t target = 0;
    ref("DW_AT_type", target);
    UDT[UDTMAX].TYP = static_cast<int32_t>(target);
    UDT[UDTMAX].DIMNB = 0;
}

void DwarfInfoReader::subrange() {
    // Bounds go to the newest type, which must be an array: array() runs first and its dimensions
    // follow as child entries.
    if (parent_tag() != "DW_TAG_array_type" || UDTMAX < TYPE_FIRSTUSER || UDT[UDTMAX].WHAT != 3) return;
    TUDT& u = UDT[UDTMAX];
    if (u.DIMNB >= DIMS_MAX) {
        UI_MESSAGE("Dwarf Parsing", "Number of dim reached (5) for " + u.NM);
        return;
    }
    int64_t ub = 0, count = 0;
    // The count is consulted only when no upper bound can be read: a count of 10 gives the upper
    // bound 9. With neither, the bound stays 0.
    if (!DW_NUMBER_VALUE(text("DW_AT_upper_bound"), ub) && DW_NUMBER_VALUE(text("DW_AT_count"), count))
        ub = count - 1;
    // Incremented before use, so BOUNDS is filled from index 1: the first dimension goes to
    // BOUNDS[1], the fifth to BOUNDS[5].
    u.DIMNB += 1;
    u.BOUNDS[static_cast<size_t>(u.DIMNB)] = static_cast<uint32_t>(ub);
}

void DwarfInfoReader::named(uint32_t target, bool has_target) {
    const std::string NM = name_value();
    bool index_only = false;
    const int32_t pre = predefined_of(NM, index_only);
    if (pre) {
        // A predefined type keeps its fixed slot and takes on this entry's offset as INDEX, so
        // that references to the offset mean that slot. No new slot is used.
        UDT[pre].INDEX = static_cast<int32_t>(tag_.offset);
        if (!index_only) UDT[pre].TYP = has_target ? static_cast<int32_t>(target) : -1;
        return;
    }
    if (full("Storing UDT basictype")) return;
    add_type(5, "Storing UDT basictype");
    TUDT& u = UDT[UDTMAX];
    u.NM = NM;
    u.TYP = has_target ? static_cast<int32_t>(target) : 0;
}

void DwarfInfoReader::base_type() {
    const std::string NM = name_value();
    bool index_only = false;
    if (predefined_of(NM, index_only) == 0) {
        if (const int32_t c = c_base_type(NM)) {
            // The offset is remembered with the predefined type and no UDT slot is taken. Names in
            // neither list go on to named() and get a slot of their own.
            c_base_[tag_.offset] = c;
            return;
        }
    }
    named(0, false);
}

void DwarfInfoReader::enumeration() {
    if (full("Storing UDT basictype")) return;
    add_type(5, "Storing UDT basictype");
    TUDT& u = UDT[UDTMAX];
    std::string NM = name_value();
    if (!NM.empty()) REMOVE_GCC(NM);
    u.NM = NM;
    uint32_t target = 0;
    // An enumeration without an underlying type is treated as an integer.
    u.TYP = static_cast<int32_t>(ref("DW_AT_type", target) ? target : DW_REF_INTEGER);
}

void DwarfInfoReader::variable() {
    const bool module_level = tag_.depth == 1;
    // At deeper levels a variable counts only inside a stored procedure, since its place in VRB is
    // tied to PROC[PROCNB].
    if (!module_level && !inside_kept_procedure()) return;
    std::string NM = name_value();
    uint32_t type = 0;
    ref("DW_AT_type", type);
    uint32_t declared_at = 0;
    if (ref("DW_AT_specification", declared_at)) {
        // The definition of a variable declared earlier in the unit: name and type are there.
        const auto d = declared_.find(declared_at);
        if (d == declared_.end()) return;
        NM = d->second.name;
        type = declared_type_[declared_at];
    }
    if (attr("DW_AT_declaration")) {
        // A declaration is not recorded as a variable. It is kept under its offset until a
        // definition points back to it through DW_AT_specification, so it has to come first in the
        // listing.
        declared_[tag_.offset] = {NM, ""};
        declared_type_[tag_.offset] = type;
        return;
    }
    if (NM.empty() || REMOVE_GCC(NM) == 1) return;
    DwLocation loc;
    if (!DW_LOCATION_VALUE(text("DW_AT_location"), loc)) return;  // optimised away: nowhere to read it
    uint8_t MEM = module_level ? MEM_SHARED : MEM_STATIC;
    int32_t base = static_cast<int32_t>(ADRDIFF_);
    if (loc.op != "DW_OP_addr") {
        MEM = MEM_LOCAL;
        // The two forms count from points 8 bytes apart, and the base brings both to the same
        // origin, the ebp register: fbreg -20 and breg5 -12 both give ADR -12.
        if (loc.op == "DW_OP_fbreg")
            base = 8;
        else if (loc.op == "DW_OP_breg5")
            base = 0;
        else {
            UI_MESSAGE("Unknown DW_OP ", tag_line_ + " " + text("DW_AT_location"));
            base = 0;
        }
        // A module-level variable lives at an address: elsewhere it has no place to be read.
        if (module_level) return;
    }
    const int32_t ADR = base + static_cast<int32_t>(loc.value);
    if (starts(NM, "fb$result$")) {
        // The result's place is noted on the procedure being read and takes no VRB slot.
        if (!module_level && PROCNB >= PRCBEG) PROC[PROCNB].RVADR = ADR;
        return;
    }
    if (NM.find("_ZN") != std::string::npos) NM = CUTUP_NAMES(NM);
    if (MEM == MEM_SHARED) {
        // HARD_CLOSING does not return, so the increment below cannot run past the limit. Globals
        // and locals share VRB but have separate counters and limits.
        if (VRBGBL >= VGBLMAX) HARD_CLOSING("Init Globals reached limit=3000");
        ++VRBGBL;
        VRB[VRBGBL] = TVRB{NM, static_cast<int32_t>(type), ADR, MEM_SHARED, 0, 0};
        return;
    }
    // The compiler's temporaries (a loop's limit, a Select's value) are no variables of the
    // program, and their places are their own: the variable recorded before them keeps its own.
    if (starts(NM, "tmp$")) return;
    if (VRBLOC >= VRBMAX) HARD_CLOSING("Init locals reached limit=17000");
    ++VRBLOC;
    // Moves the start of the next procedure's variables past this one, which is also the end of
    // the current procedure's range; it must follow every change of VRBLOC.
    PROC[PROCNB + 1].VR = static_cast<uint32_t>(VRBLOC + 1);
    VRB[VRBLOC] = TVRB{NM, static_cast<int32_t>(type), ADR, MEM, 0, 0};
    if (MEM == MEM_LOCAL) LOCAL_EXIST();
}

void DwarfInfoReader::parameter() {
    // Only direct children of the procedure are its parameters; one nested deeper belongs to some
    // other entry.
    if (!inside_kept_procedure() || tag_.depth != proc_depth_ + 1) return;
    std::string NM = name_value();
    if (NM.empty()) return;
    REMOVE_GCC(NM);
    if (starts(NM, "tmp$")) return;
    uint32_t type = 0;
    ref("DW_AT_type", type);
    DwLocation loc;
    int32_t ADR = 8;
    // As in variable(), offsets not based on ebp are shifted by 8: offset 0 gives 8, the first
    // stack argument, above the saved ebp and the return address.
    if (DW_LOCATION_VALUE(text("DW_AT_location"), loc))
        ADR = static_cast<int32_t>(loc.value) + (loc.op == "DW_OP_breg5" ? 0 : 8);
    if (VRBLOC >= VRBMAX) HARD_CLOSING("Init locals reached limit=17000");
    ++VRBLOC;
    PROC[PROCNB + 1].VR = static_cast<uint32_t>(VRBLOC + 1);
    VRB[VRBLOC] = TVRB{NM, static_cast<int32_t>(type), ADR, MEM_BYVAL, 0, 0};
}

void DwarfInfoReader::procedure() {
    uint32_t low = 0, high = 0;
    // A declaration (a runtime function the unit calls) has no code: it and its parameters go.
    if (attr("DW_AT_declaration") || !DW_ADDRESS_VALUE(text("DW_AT_low_pc"), low) ||
        !DW_ADDRESS_VALUE(text("DW_AT_high_pc"), high)) {
        // Entries nested below are ignored until one at this depth or lower arrives.
        skip_depth_ = tag_.depth;
        return;
    }
    const std::string NM = CUTUP_PROC(name_value() + ":");
    const uint32_t DB = ADRDIFF_ + low;
    // DB already contains ADRDIFF_, so a length is added to it directly, while an end address
    // needs ADRDIFF_ added.
    const uint32_t FN = high < low ? DB + high : ADRDIFF_ + high;
    // These procedures get no PROC entry. Their address range is noted in EXCLDLINES instead, and
    // everything nested in them is skipped.
    if (NM == "DllMain" || NM.find('$') != std::string::npos) {
        skip_depth_ = tag_.depth;
        if (EXCLDNB >= EXCLDMAX) {
            UI_MESSAGE(
                "Excluding lines (Dll case)",
                "Limit reached EXCLDMAX=10\nNo problem to continue but the error message below could be "
                "displayed several times.\n\"Line adr doesn't match proc\"");
            return;
        }
        ++EXCLDNB;
        EXCLDLINES[EXCLDNB] = TEXCLD{DB, FN};
        return;
    }
    if (PROCNB + 1 >= PROCMAX) {
        UI_MESSAGE("Dwarf loading", "Procedures : max limit reached " + std::to_string(PROCMAX - 1));
        skip_depth_ = tag_.depth;
        return;
    }
    ++PROCNB;
    TPROC& p = PROC[PROCNB];
    p = TPROC{};
    p.NM = NM;
    int64_t nu = 0;
    DW_NUMBER_VALUE(text("DW_AT_decl_line"), nu);
    p.NU = static_cast<int32_t>(nu);
    uint32_t rv = 0;
    p.RV = ref("DW_AT_type", rv) ? static_cast<int32_t>(rv) : TYPE_VOID;
    p.DB = DB;
    p.FN = p.ED = FN;
    p.ST = 1;
    p.VR = static_cast<uint32_t>(VRBLOC + 1);
    // Starts with an empty range, which variable() and parameter() extend. If VRBLOC is 3009, both
    // VR values are 3010; after two variables the next procedure's VR is 3012, so this one owns
    // 3010 and 3011.
    PROC[PROCNB + 1].VR = p.VR;
    // Set last, once the procedure is stored: from here on nested parameters and variables are
    // accepted, until an entry at this depth or lower resets it.
    proc_depth_ = tag_.depth;
}

void DwarfInfoReader::not_managed() {
    UI_MESSAGE("Dwarf parsing", "Not managed " + tag_line_ + "\n\rPlease report");
}

}  // namespace sextant
