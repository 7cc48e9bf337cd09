// The texts of the procedure list (TVIEWPRC): by procedure with its source file, or by source
// file first, so that sorting the list groups it one way or the other. Window thread.
#include <algorithm>

#include "engine/proc_tracking.h"
#include "inspect/running_vars.h"
#include "inspect/var_select.h"

namespace sextant {

int32_t PROCSORT = 0;

std::string PROC_SHTEXT(int32_t p) {
    if (p < 1 || p > std::min(PROCNB, PROCMAX)) return std::string();
    const TPROC& proc = PROC[p];
    const std::string file = proc.SR <= SRCMAX ? NAME_EXTRACT(SOURCE[proc.SR]) : std::string();
    const std::string name = proc.NM + ":" + PROC_RETVAL(p);
    std::string text = PROCSORT == 1 ? name + "   << " + file : file + ">> " + name;
    if (FLAGVERBOSE != 0) text += " [" + std::to_string(proc.DB) + "]";
    return text;
}

}  // namespace sextant
