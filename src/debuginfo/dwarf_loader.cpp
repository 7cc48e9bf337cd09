// DW_EXTRACT: objdump's information listing read into types, procedures and variables, its
// decoded line listing into the executable lines, then the references resolved. Debug thread,
// while the debuggee is stopped.
#include "debuginfo/dwarf_loader.h"

#include <algorithm>
#include <vector>

#include "core/messages.h"
#include "debuginfo/dwarf_info.h"
#include "debuginfo/dwarf_lines.h"
#include "debuginfo/dwarf_resolve.h"
#include "debuginfo/objdump_tool.h"
#include "debuginfo/tables.h"

namespace sextant {

namespace {

// What a run that did not read its listing to the end tells the user; loading goes on with what
// was read.
void report(const ObjdumpRun& run, const std::string& first_error) {
    switch (run.status) {
        case ObjdumpStatus::NO_PIPE:
            UI_MESSAGE("Create Pipe Failed", "Debugging data can't be retrieved");
            break;
        case ObjdumpStatus::NOT_STARTED:
            UI_MESSAGE("prbm no objdump child created", "error=" + std::to_string(run.error));
            break;
        case ObjdumpStatus::TIMED_OUT:
            UI_MESSAGE("Dwarf loading",
                       "objdump did not end within " + std::to_string(run.seconds) +
                           " s and was stopped\nOnly the debugging data read until then is used");
            break;
        case ObjdumpStatus::DONE:
            if (run.exit_code != 0 && !first_error.empty())
                UI_MESSAGE("Dwarf loading",
                           first_error + "\n(objdump exit code " + std::to_string(run.exit_code) + ")");
            break;
        case ObjdumpStatus::NO_TOOL:
            break;
    }
}

// Runs one listing, handing its lines to `line`; objdump's own complaints are kept for report().
bool listing(ObjdumpRunner& runner, const char* option, const std::string& NFILE, const ListingLine& line) {
    std::string first_error;
    const ObjdumpRun run = runner.run(option, NFILE, [&](std::string_view text) {
        if (first_error.empty() && text.rfind("objdump: ", 0) == 0) first_error.assign(text);
        line(text);
    });
    report(run, first_error);
    return run.status == ObjdumpStatus::DONE || run.status == ObjdumpStatus::TIMED_OUT;
}

// A reference to a predefined type names the image that made it: each image starts afresh.
void forget_predefined_offsets() {
    for (int32_t j = 1; j <= TYPE_LASTPREDEF; ++j) {
        if (j == TYPE_VOID) continue;
        UDT[j].INDEX = 0;
        UDT[j].TYP = 0;
    }
}

// The listing gives the procedures in its own order; the tables hold them in address order, as
// the stabs loader leaves them, each with its variables.
void sort_procedures() {
    if (PROCNB <= PRCBEG) return;
    std::vector<int32_t> order;
    for (int32_t i = PRCBEG; i <= PROCNB; ++i) order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [](int32_t a, int32_t b) { return PROC[a].DB < PROC[b].DB; });
    std::vector<TPROC> procs;
    std::vector<TVRB> vars;
    const uint32_t first = PROC[PRCBEG].VR;
    for (int32_t i : order) {
        TPROC p = PROC[i];
        const uint32_t from = PROC[i].VR, to = PROC[i + 1].VR;
        p.VR = first + static_cast<uint32_t>(vars.size());
        for (uint32_t k = from; k < to; ++k) vars.push_back(VRB[k]);
        procs.push_back(std::move(p));
    }
    for (size_t k = 0; k < procs.size(); ++k) PROC[PRCBEG + static_cast<int32_t>(k)] = std::move(procs[k]);
    for (size_t k = 0; k < vars.size(); ++k) VRB[first + k] = std::move(vars[k]);
}

}  // namespace

int32_t DW_EXTRACT(const std::string& NFILE, uint32_t ADRDIFF, int32_t DLLFLAG, CodeBytes& code,
                   std::string* why) {
    std::string unused;
    std::string& reason = why ? *why : unused;
    ObjdumpRunner* runner = OBJDUMP_RUNNER();
    if (!runner || !runner->available()) {
        reason = "DWARF debug information is read through objdump.exe, which is not in Sextant's folder";
        return 0;
    }
    if (UDTMAX < TYPE_LASTPREDEF) UDTMAX = TYPE_LASTPREDEF;
    forget_predefined_offsets();

    DwarfInfoReader info(NFILE, ADRDIFF, DLLFLAG != 0);
    if (!listing(*runner, "--dwarf=info", NFILE, [&](std::string_view t) { info.line(t); })) {
        reason = "objdump.exe could not be run";
        return 0;
    }
    info.finish();
    if (!info.module_found()) {
        reason = "The DWARF debug information holds no compilation unit named " + info.expected_unit() +
                 "\nThe program's own module is the one named like the program";
        return 0;
    }

    sort_procedures();
    DwarfLineReader lines;
    listing(*runner, "--dwarf=decodedline", NFILE, [&](std::string_view t) { lines.line(t); });
    if (lines.rows_dropped())
        UI_MESSAGE("Dwarf loading", "The line table holds more than " +
                                        std::to_string(DwarfLineReader::ROWS_MAX) +
                                        " rows\nThe lines after them are not loaded");
    DW_REPLACE_INDEX(info.c_base_types());
    DW_LOAD_SEXTANT();
    if (!DW_LINES_RECORD(lines, info.COMPDIR(), ADRDIFF, code)) {
        reason = "The DWARF line table of " + info.expected_unit() + " names no BASIC source";
        return 0;
    }
    // The program's main source is that of its module-level code.
    if (DLLFLAG == 0)
        for (int32_t i = PRCBEG; i <= PROCNB; ++i)
            if (PROC[i].NM == "main") DBGMAIN = PROC[i].SR;
    return 1;
}

}  // namespace sextant
