// The DWARF line table read from objdump's decoded listing and recorded as executable lines.
// gcc gives the same line numbers to its DWARF rows as to its stabs line records, so the rows
// of a procedure go through the rules of the gcc back end's stabs and give the same table.
// Debug thread, while the debuggee is stopped.
#include "debuginfo/dwarf_lines.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <utility>

#include "debuginfo/source_files.h"
#include "debuginfo/stabs_bulk.h"
#include "debuginfo/tables.h"

namespace sextant {

namespace {

constexpr uint8_t NOP = 0x90;
// gcc numbers a C function's header by continuing the previous #line: a few lines that follow
// one another, HEADER_STEP apart at most and within HEADER_LINES of the entry.
constexpr int32_t HEADER_STEP = 2, HEADER_LINES = 8;

std::string_view trim(std::string_view s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool basic_source(std::string_view name) {
    const std::string low = lower(std::string(name));
    const auto ends = [&](const char* e) {
        const size_t n = std::char_traits<char>::length(e);
        return low.size() >= n && low.compare(low.size() - n, n, e) == 0;
    };
    return ends(".bas") || ends(".bi");
}

std::string_view file_part(std::string_view path) {
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

bool parse_hex(std::string_view s, uint32_t& out) {
    if (s.size() < 3 || s.compare(0, 2, "0x") != 0 || s.size() > 10) return false;
    uint32_t v = 0;
    for (size_t k = 2; k < s.size(); ++k) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[k])));
        if (c >= '0' && c <= '9')
            v = v * 16 + static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            v = v * 16 + static_cast<uint32_t>(c - 'a' + 10);
        else
            return false;
    }
    out = v;
    return true;
}

bool parse_line_number(std::string_view s, int32_t& out) {
    if (s.empty() || s.size() > 9) return false;
    int32_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

// The listing's name of a source file: "CU: ./x.c:", "./dir/x.bas:", "Z:/dir/x.bas:".
std::string file_line_name(std::string_view t) {
    if (t.size() >= 5 && t.compare(t.size() - 5, 5, ":[++]") == 0)
        t.remove_suffix(5);
    else
        t.remove_suffix(1);
    if (t.compare(0, 6, "CU: ./") == 0)
        t.remove_prefix(6);
    else if (t.compare(0, 4, "CU: ") == 0)
        t.remove_prefix(4);
    else if (t.compare(0, 2, "./") == 0)
        t.remove_prefix(2);
    return std::string(t);
}

bool absolute(const std::string& s) {
    return (s.size() >= 2 && s[1] == ':') || (!s.empty() && (s[0] == '/' || s[0] == '\\'));
}

}  // namespace

int32_t DwarfLineReader::file_index(std::string_view name) {
    // An entry names its file by its last part; the newest file line gives the whole path.
    std::string path = file_part(current_) == name ? current_ : std::string(name);
    for (size_t k = 0; k < files_.size(); ++k)
        if (files_[k] == path) return static_cast<int32_t>(k);
    files_.push_back(std::move(path));
    return static_cast<int32_t>(files_.size() - 1);
}

void DwarfLineReader::line(std::string_view text) {
    const std::string_view t = trim(text);
    if (t.empty()) return;
    if (t.back() == ':' || (t.size() > 5 && t.compare(t.size() - 5, 5, ":[++]") == 0)) {
        current_ = file_line_name(t);
        return;
    }
    // "name   line   0xaddress   [view]   [x]": from the right, the last "0x" word is the address
    // and the word before it the line ("-" ends a sequence); the name is what stands before.
    const size_t at = t.rfind(" 0x");
    if (at == std::string_view::npos) return;
    const size_t addr_end = t.find_first_of(" \t", at + 1);
    uint32_t address = 0;
    if (!parse_hex(
            t.substr(at + 1, addr_end == std::string_view::npos ? std::string_view::npos : addr_end - at - 1),
            address))
        return;
    const std::string_view before = trim(t.substr(0, at));
    const size_t cut = before.find_last_of(" \t");
    if (cut == std::string_view::npos) return;
    int32_t number = 0;
    if (!parse_line_number(before.substr(cut + 1), number)) return;  // "-": a sequence's end
    const std::string_view name = trim(before.substr(0, cut));
    if (rows_.size() >= ROWS_MAX) {
        dropped_ = true;
        return;
    }
    rows_.push_back({basic_source(name) ? file_index(name) : -1, number, address});
}

namespace {

// The recording of one procedure's lines, as the gcc back end's stabs are recorded.
class ProcLines {
public:
    ProcLines(int32_t proc, const std::function<int32_t(int32_t)>& source_of, CodeBytes& code)
        : p_(proc), source_of_(source_of), code_(code), first_(LINENB + 1) {}

    void row(const DwLineRow& r, uint32_t address, bool at_entry);
    void end();

private:
    bool wanted(int32_t nu, uint16_t sx);
    void add(uint32_t address, int32_t nu, uint16_t sx);
    void disarm(int32_t i) { code_.set(RLINE[i].AD, RLINE[i].SV); }
    void landing_pads();
    void closing_brace();

    int32_t p_;
    const std::function<int32_t(int32_t)>& source_of_;  // SOURCE index of a listing file
    CodeBytes& code_;
    int32_t first_;          // RLINE index of the procedure's entry line
    bool entry_ = false;     // the entry line is recorded
    bool header_ = false;    // the lines after the entry may still be the C function's header
    bool switched_ = false;  // the rows changed file after the entry
    int32_t prevnu_ = 0, lastnu_ = 0;
    int32_t prevfile_ = -1;
};

void ProcLines::add(uint32_t address, int32_t nu, uint16_t sx) {
    uint8_t byte = 0;
    if (!code_.original(address, byte)) return;  // no code to arm there
    // Two rows at one address: the later line number takes the entry over.
    if (LINENB >= first_ && RLINE[LINENB].AD == address) {
        disarm(LINENB);
        --LINENB;
    }
    if (LINENB >= LINEMAX) return;
    ++LINENB;
    TLINE& l = RLINE[LINENB];
    l = TLINE{};
    l.AD = address;
    l.SV = byte;
    l.NU = nu;
    l.PX = static_cast<uint16_t>(p_);
    l.SX = sx;
    code_.set(address, static_cast<uint8_t>(BREAKCPU));
}

bool ProcLines::wanted(int32_t nu, uint16_t sx) {
    if (header_) {
        // A number below the entry's, or another file, shows that the rows so far numbered the
        // header: they go, and the entry takes this number, as the procedure does.
        if (switched_ || nu < RLINE[first_].NU) {
            while (LINENB > first_) {
                disarm(LINENB);
                --LINENB;
            }
            RLINE[first_].NU = nu;
            RLINE[first_].SX = sx;
            PROC[p_].NU = nu;
            PROC[p_].SR = sx;
            header_ = switched_ = false;
            lastnu_ = 0;
            return true;
        }
        const bool follows = nu >= prevnu_ && nu - prevnu_ <= HEADER_STEP;
        if (follows && nu - RLINE[first_].NU <= HEADER_LINES)
            prevnu_ = nu;
        else
            header_ = false;
    }
    return nu != lastnu_;
}

void ProcLines::row(const DwLineRow& r, uint32_t address, bool at_entry) {
    if (!entry_) {
        // The entry is the procedure's first instruction, numbered with the first line of a BASIC
        // source (gcc may number the C function's header in the C file): a procedure without
        // one has no lines.
        if (r.file < 0) return;
        const uint16_t sx = static_cast<uint16_t>(source_of_(r.file));
        add(PROC[p_].DB, r.line, sx);
        if (LINENB < first_) return;
        entry_ = header_ = true;
        prevnu_ = r.line;
        prevfile_ = r.file;
        PROC[p_].NU = r.line;
        PROC[p_].SR = sx;
        if (at_entry) return;
    }
    if (r.file != prevfile_) {
        // Another file: the numbers after the entry were not the header's of this one.
        if (header_) switched_ = true;
        lastnu_ = 0;
        prevfile_ = r.file;
    }
    if (r.file < 0 || address == PROC[p_].DB) return;
    const uint16_t sx = static_cast<uint16_t>(source_of_(r.file));
    if (r.line > PROC[p_].LASTLINE) PROC[p_].LASTLINE = r.line;
    if (!wanted(r.line, sx)) return;
    add(address, r.line, sx);
    lastnu_ = r.line;
}

// A NOP entry whose line has code of its own elsewhere in the procedure is only where a jump
// lands (first and last entries excepted).
void ProcLines::landing_pads() {
    std::set<std::pair<uint16_t, int32_t>> with_code;
    for (int32_t i = first_ + 1; i < LINENB; ++i)
        if (RLINE[i].SV != NOP) with_code.insert({RLINE[i].SX, RLINE[i].NU});
    int32_t kept = first_;
    for (int32_t i = first_ + 1; i < LINENB; ++i) {
        if (RLINE[i].SV == NOP && with_code.count({RLINE[i].SX, RLINE[i].NU})) {
            disarm(i);
            continue;
        }
        RLINE[++kept] = RLINE[i];
    }
    if (LINENB > first_) RLINE[++kept] = RLINE[LINENB];
    LINENB = kept;
}

// The last entry stands on the closing brace, one line after the BASIC end.
void ProcLines::closing_brace() {
    TPROC& p = PROC[p_];
    if (p.RV == TYPE_VOID) {
        RLINE[LINENB].NU -= 1;
        p.FN = RLINE[LINENB].AD;
        return;
    }
    if (p.NM == "main") {
        // Nothing can map a breakpoint there to a line any more: the byte is put back.
        disarm(LINENB);
        --LINENB;
        return;
    }
    // A function: the entry before the brace takes the brace's address. With no entry of its
    // own before it, the function keeps its only line.
    if (LINENB - 1 < first_) return;
    --LINENB;
    disarm(LINENB);
    RLINE[LINENB].AD = RLINE[LINENB + 1].AD;
    RLINE[LINENB].SV = RLINE[LINENB + 1].SV;
    p.FN = RLINE[LINENB].AD;
}

void ProcLines::end() {
    TPROC& p = PROC[p_];
    if (!entry_) return;
    if (p.NU == RLINE[LINENB].NU) {
        // Generated by the compiler (its only lines carry its header's number): its lines stay
        // known, unarmed.
        p.NU = -1;
        for (int32_t i = first_; i <= LINENB; ++i) disarm(i);
        return;
    }
    landing_pads();
    closing_brace();
}

}  // namespace

bool DW_LINES_RECORD(const DwarfLineReader& lines, const std::string& COMPDIR, uint32_t ADRDIFF,
                     CodeBytes& code) {
    const int32_t before = SOURCENB, lines_before = LINENB;
    // A source is registered when a line of a procedure loaded names it: the listing also holds
    // the files of the units that are not loaded.
    std::vector<int32_t> sources(lines.files().size(), -1);
    const std::function<int32_t(int32_t)> source_of = [&](int32_t file) {
        int32_t& slot = sources[static_cast<size_t>(file)];
        if (slot >= 0) return slot;
        std::string name = SOURCE_NAME_TEXT(lines.files()[static_cast<size_t>(file)]);
        if (!absolute(name)) name = COMPDIR + name;
        name = lower(name);
        slot = CHECK_SOURCE(name);
        if (slot < 0 && SOURCENB < SRCMAX) {
            SOURCE[++SOURCENB] = name;
            SRCCOMP[SOURCENB] = 2;
            slot = SOURCENB;
        }
        slot = std::max(slot, 0);
        return slot;
    };
    // The procedures in address order, each with its rows in listing order: RLINE ascends.
    std::vector<int32_t> procs;
    for (int32_t i = PRCBEG; i <= PROCNB; ++i) procs.push_back(i);
    std::stable_sort(procs.begin(), procs.end(),
                     [](int32_t a, int32_t b) { return PROC[a].DB < PROC[b].DB; });
    std::vector<std::pair<uint32_t, size_t>> by_address;  // relocated address, row index
    by_address.reserve(lines.rows().size());
    for (size_t k = 0; k < lines.rows().size(); ++k)
        by_address.push_back({lines.rows()[k].address + ADRDIFF, k});
    std::stable_sort(by_address.begin(), by_address.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (int32_t p : procs) {
        TPROC& proc = PROC[p];
        auto from =
            std::lower_bound(by_address.begin(), by_address.end(), std::make_pair(proc.DB, size_t(0)));
        std::vector<size_t> mine;
        for (auto it = from; it != by_address.end() && it->first < proc.ED; ++it) mine.push_back(it->second);
        if (mine.empty()) continue;
        std::sort(mine.begin(), mine.end());  // listing order
        ProcLines pl(p, source_of, code);
        for (size_t k : mine) {
            const DwLineRow& r = lines.rows()[k];
            const uint32_t address = r.address + ADRDIFF;
            pl.row(r, address, address == proc.DB);
        }
        pl.end();
    }
    return SOURCENB > before || LINENB > lines_before;
}

}  // namespace sextant
