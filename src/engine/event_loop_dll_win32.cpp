// Library events: a library with debug information is loaded into the tables and armed at its
// first load, moved and re-armed when it is loaded again, and forgotten (not removed) when it is
// unloaded. Debug thread, the debuggee stopped in the event.
#include <vector>

#include "core/messages.h"
#include "core/view.h"
#include "debuginfo/stabs_loader.h"
#include "debuginfo/tables.h"
#include "engine/breakpoints.h"
#include "engine/dll_name_win32.h"
#include "engine/engine_state.h"
#include "engine/event_loop_win32.h"
#include "engine/line_dispatch.h"
#include "engine/proc_tracking.h"
#include "engine/vars_link.h"
#include "engine/run_arming.h"

namespace sextant {

namespace {

// DLL_NAME's texts for a file it could not name: not a key that recognises a library again.
bool RealName(const std::string& name) {
    return name != "Empty file." && name != "Empty filename." && name != "Empty filemap handle.";
}

int32_t LastLine() { return std::min(LINENB, static_cast<int32_t>(RLINE.size()) - 1); }

// A fast run or a release has no breakpoint bytes on the lines: the new ones lose theirs too. A
// run that armed only some lines arms them all again: the new ones were not in its selection.
void KeepRunMode(int32_t first, int32_t last) {
    int8_t runtype = RUNTYPE;
    if (runtype == RTFRUN || runtype == RTFREE) LINES_WRITE(LineBytes::RESTORE, first, last, nullptr);
    RUN_ARM_EVERY();
}

void FirstLoad(LoadDllEvent& loaded, const std::string& name) {
    if (DLLNB >= DLLMAX) {
        UI_MESSAGE("New dll",
                   "Number of dll (300) exceeded , change the DLLMAX value.\n\nCLOSING SEXTANT, SORRY",
                   SX_MB_ICONERROR | SX_MB_SYSTEMMODAL);
        VIEW().close_main_window();
        return;
    }
    int32_t k = DLLNB + 1;
    DLLNB = k;
    TDLL& d = DLLDATA[k];
    d = TDLL{};
    d.HDL = reinterpret_cast<OSHANDLE>(loaded.file.get());
    d.BSE = loaded.base;
    d.FNM = name;  // the globals entry made at the end of the loading is named after it
    DEBUG_EXTRACT(loaded.base, name, 1);
    if (LINENB == LINENBPREV) {
        // No line: the library is not kept, nor its file handle.
        d.HDL = 0;
        DLLNB = k - 1;
        return;
    }
    loaded.file.release();  // DLLDATA[k].HDL owns it now
    d.FNM = name;
    d.GBLN = VRBGBL - VRBGBLPREV;
    d.GBLB = VRBGBLPREV + 1;
    d.LNB = LINENBPREV + 1;
    d.LNN = LINENB;
    KeepRunMode(d.LNB, d.LNN);
}

// The library's procedures moved by `delta`: their addresses, the addresses of their statics, and
// the end of all loaded code. Without it an entry or an end line at the new base would not be
// recognised, and lines above the old end of code would not count as lines at all.
void MoveProcedures(int32_t first, int32_t last, uint32_t delta) {
    std::vector<bool> moved(PROC.size(), false);
    for (int32_t i = first; i <= last; ++i) {
        uint16_t p = RLINE[i].PX;
        if (p < 1 || p > PROCNB || p >= PROC.size() || moved[p]) continue;
        moved[p] = true;
        TPROC& proc = PROC[p];
        proc.DB += delta;
        proc.FN += delta;
        proc.ED += delta;
        if (proc.FN >= PROCFN) PROCFN = proc.FN + 1;
        uint32_t vr_end = size_t(p) + 1 < PROC.size() ? PROC[p + 1].VR : proc.VR;
        for (uint32_t v = proc.VR; v < vr_end && v < VRB.size(); ++v)
            if (VRB[v].MEM == MEM_STATIC)
                VRB[v].ADR = static_cast<int32_t>(static_cast<uint32_t>(VRB[v].ADR) + delta);
    }
}

void LoadedAgain(LoadDllEvent& loaded, int32_t k) {
    TDLL& d = DLLDATA[k];
    if (d.HDL != 0) CloseHandle(reinterpret_cast<HANDLE>(d.HDL));
    d.HDL = reinterpret_cast<OSHANDLE>(loaded.file.release());
    uint32_t delta = loaded.base - d.BSE;
    int32_t first = std::max(d.LNB, 1), last = std::min(d.LNN, LastLine());
    if (delta != 0) {
        for (int32_t i = first; i <= last; ++i) RLINE[i].AD += delta;
        int32_t gfirst = std::max(d.GBLB, 1), glast = std::min(d.GBLB + d.GBLN - 1, VGBLMAX);
        for (int32_t j = gfirst; j <= glast; ++j)
            VRB[j].ADR = static_cast<int32_t>(static_cast<uint32_t>(VRB[j].ADR) + delta);
        MoveProcedures(first, last, delta);
        d.BSE = loaded.base;
    }
    LINES_REARM(first, last);
    KeepRunMode(first, last);
    VARS_LINK().globals_load(k);
    BRK_APPLY();
}

}  // namespace

uint32_t EVENT_LOAD_DLL(const DebugEvent& event, LoadDllEvent& loaded) {
    (void)event;
    std::string name = DLL_NAME(loaded.file.get(), 1);
    int32_t found = 0;
    if (RealName(name))
        for (int32_t k = 1; k <= DLLNB && k <= DLLMAX; ++k)
            if (DLLDATA[k].FNM == name) {
                found = k;
                break;
            }
    if (found)
        LoadedAgain(loaded, found);
    else
        FirstLoad(loaded, name);
    return SX_DBG_CONTINUE;
}

uint32_t EVENT_UNLOAD_DLL(const DebugEvent& event, const UnloadDllEvent& unloaded) {
    (void)event;
    for (int32_t k = 1; k <= DLLNB && k <= DLLMAX; ++k) {
        TDLL& d = DLLDATA[k];
        if (d.BSE != unloaded.base) continue;
        if (d.HDL != 0) CloseHandle(reinterpret_cast<HANDLE>(d.HDL));
        d.HDL = 0;
        // The entry holding the library's globals (entries 0 and the instances never match).
        if (d.TV != 0)
            for (int32_t r = 1; r <= PROCRNB; ++r)
                if (PROCR[r].IDX == 0 && PROCR[r].TV == d.TV) {
                    PROC_DEL(r, 2);
                    break;
                }
        BRK_UNLOAD(d.LNB, d.LNN);
        break;
    }
    return SX_DBG_CONTINUE;
}

}  // namespace sextant
