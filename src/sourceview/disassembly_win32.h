// "Line Address" and the three disassembly commands on the window: the caret's line in the pane
// shown, the procedure selected in a tree, objdump's listing into the list window's text field.
// Window thread.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

namespace sextant {

// Where the commands find their line or procedure.
struct TDISASMPLACE {
    std::function<HWND()> pane;  // the source pane shown (it changes when a procedure's is shown)
    int32_t source = -1;         // its source index
    HWND tree = nullptr;         // the tree shown
    HWND tree_vars = nullptr;    // the procedure/variable tree
};

// Command 514: the address of the caret's line in a message box.
void LINE_ADR(const TDISASMPLACE& at);
// TYPE 1 the caret's line, 3 its procedure, 2 the procedure selected in the tree shown. 0 when
// the listing was put into H, -1 when nothing was shown.
int32_t DISSASSEMBLE(HWND H, int32_t TYPE, const TDISASMPLACE& at);

}  // namespace sextant
