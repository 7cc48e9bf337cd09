// The DWARF line table: objdump's --dwarf=decodedline listing read into rows, then the rows of
// each procedure turned into executable lines as the gcc back end's stabs are (the numbers gcc
// gives a C function's header, runs of one line, the NOPs where jumps land, the closing brace),
// each line armed with the breakpoint byte. Debug thread, while the debuggee is stopped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sextant {

class CodeBytes;

struct DwLineRow {
    int32_t file = -1;  // index into DwarfLineReader::files(); -1: a file of no BASIC source
    int32_t line = 0;
    uint32_t address = 0;  // as listed, not relocated
};

class DwarfLineReader {
public:
    // At most this many rows are kept: a listing of hundreds of megabytes holds no more lines
    // than the line table can take.
    static constexpr size_t ROWS_MAX = 4u << 20;

    void line(std::string_view text);
    const std::vector<DwLineRow>& rows() const { return rows_; }
    // The BASIC sources the rows name, as written in the listing.
    const std::vector<std::string>& files() const { return files_; }
    bool rows_dropped() const { return dropped_; }

private:
    int32_t file_index(std::string_view name);

    std::vector<DwLineRow> rows_;
    std::vector<std::string> files_;
    std::string current_;  // the path of the newest file line
    bool dropped_ = false;
};

// Records the lines of the procedures PRCBEG..PROCNB from the rows, arms them in `code`, and
// registers their sources (prefixed with COMPDIR when relative). Returns whether the listing
// gave a line or a new source.
bool DW_LINES_RECORD(const DwarfLineReader& lines, const std::string& COMPDIR, uint32_t ADRDIFF,
                     CodeBytes& code);

}  // namespace sextant
