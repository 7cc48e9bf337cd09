// "Line Address" and the disassembly commands: the caret's line or the procedure selected found
// in the tables, objdump run on the debuggee's executable over its range, and the listing with
// the source lines put in shown in the list window. Window thread; objdump is waited for.
#include "sourceview/disassembly_win32.h"

#include <commctrl.h>
#include <richedit.h>

#include <string>
#include <vector>

#include "core/messages.h"
#include "debuginfo/objdump_tool.h"
#include "debuginfo/tables.h"
#include "engine/engine_state.h"
#include "engine/proc_tracking.h"
#include "sourceview/disassembly.h"
#include "sourceview/source_panes_win32.h"

namespace sextant {

namespace {

constexpr const char* NOT_EXECUTABLE = "Not executable so no address";

// The caret's pane line, its selection collapsed first.
int32_t caret_line(HWND pane) {
    if (!pane) return -1;
    CHARRANGE selection{};
    SendMessageW(pane, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    selection.cpMax = selection.cpMin;
    SendMessageW(pane, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    return static_cast<int32_t>(SendMessageW(pane, EM_EXLINEFROMCHAR, 0, selection.cpMin));
}

std::string pane_line_text(HWND pane, int32_t L) {
    if (!pane) return {};
    const LRESULT start = SendMessageW(pane, EM_LINEINDEX, static_cast<WPARAM>(L), 0);
    if (start < 0) return {};
    const LRESULT length = SendMessageW(pane, EM_LINELENGTH, static_cast<WPARAM>(start), 0);
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 2, 0);
    *reinterpret_cast<WORD*>(buffer.data()) = static_cast<WORD>(buffer.size() - 1);
    const LRESULT got =
        SendMessageW(pane, EM_GETLINE, static_cast<WPARAM>(L), reinterpret_cast<LPARAM>(buffer.data()));
    std::wstring w(buffer.data(), static_cast<size_t>(got > 0 ? got : 0));
    while (!w.empty() && (w.back() == L'\r' || w.back() == L'\n')) w.pop_back();
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

// The procedure selected in the tree shown: in the procedure/variable tree that of the running
// instance whose root holds the item (procedure 1 for the globals), else the one of the item.
int32_t selected_procedure(const TDISASMPLACE& at) {
    if (!at.tree) return 0;
    HTREEITEM item = TreeView_GetSelection(at.tree);
    if (!item) return 0;
    if (at.tree == at.tree_vars) {
        for (HTREEITEM up = TreeView_GetParent(at.tree, item); up; up = TreeView_GetParent(at.tree, item))
            item = up;
        for (int32_t k = 1; k <= PROCRNB; ++k)
            if (PROCR[k].TV == reinterpret_cast<TVHANDLE>(item))
                return PROCR[k].IDX == 0 ? 1 : static_cast<int32_t>(PROCR[k].IDX);
        return PROCNB >= 1 ? 1 : 0;
    }
    for (int32_t p = 1; p <= PROCNB; ++p)
        if (PROC[p].TV == reinterpret_cast<TVHANDLE>(item)) return p;
    return 0;
}

}  // namespace

void LINE_ADR(const TDISASMPLACE& at) {
    HWND pane = at.pane ? at.pane() : nullptr;
    const int32_t L = caret_line(pane);
    const int32_t i = L >= 0 ? LINE_AT(L, at.source) : 0;
    if (i == 0 || PROC_HEADING(RLINE[i].AD)) {
        UI_MESSAGE("Line memory address", NOT_EXECUTABLE);
        return;
    }
    SEL_LINE(L, 0, 0, pane, -1);
    UI_MESSAGE("Line memory address", LINE_ADR_TEXT(RLINE[i].AD));
}

int32_t DISSASSEMBLE(HWND H, int32_t TYPE, const TDISASMPLACE& at) {
    ObjdumpRunner* runner = OBJDUMP_RUNNER();
    if (!runner || !runner->available()) {
        UI_MESSAGE("Dissassembly ", (runner ? runner->folder() : std::string()) + "\\objdump.exe not found",
                   SX_MB_ICONERROR);
        return -1;
    }
    TDISASM d;
    if (TYPE == 1 || TYPE == 3) {
        HWND pane = at.pane ? at.pane() : nullptr;
        const int32_t L = caret_line(pane);
        const int32_t i = L >= 0 ? LINE_AT(L, at.source) : 0;
        if (i == 0 || (TYPE == 1 && PROC_HEADING(RLINE[i].AD))) {
            UI_MESSAGE("Dissassembly", NOT_EXECUTABLE);
            return -1;
        }
        if (TYPE == 1) {
            SEL_LINE(L, 0, 0, pane, -1);
            d = DISASM_LINE(i, pane_line_text(pane, L));
        } else {
            d = DISASM_PROC(RLINE[i].PX);
        }
    } else {
        const int32_t p = selected_procedure(at);
        if (p == 0) return -1;
        EXRICHEDIT(PROC[p].SR);
        d = DISASM_PROC(p);
    }
    HWND pane = at.pane ? at.pane() : nullptr;
    DisasmListing listing(
        d, [&](int32_t nu, int32_t) { return pane_line_text(pane, nu - 1); },
        [&](int32_t nu) { SEL_LINE(nu - 1, 0, 0, pane, -1); });
    // NOTE(2026-12-25): objdump is started directly, not through the command interpreter: the
    // same program and options, without a second layer of quoting around the paths.
    runner->run(DISASM_OPTIONS(d), EXENAME, [&](std::string_view line) { listing.line(line); });
    if (pane) {
        CHARRANGE none{0, 0};
        SendMessageW(pane, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&none));
        none.cpMax = none.cpMin;
        SendMessageW(pane, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&none));
    }
    const std::string& text = listing.text();
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), w.data(), n);
    SetWindowTextW(H, w.c_str());
    SendMessageW(H, EM_SETSEL, 0, 0);
    SendMessageW(H, EM_SCROLLCARET, 0, 0);
    return 0;
}

}  // namespace sextant
