// BRK_SET: the breakpoint commands on the line under the cursor; run to cursor resumes the
// stopped thread. Window thread.
#include "engine/breakpoints_set_win32.h"

#include "engine/breakpoints.h"
#include "engine/line_dispatch_win32.h"

namespace sextant {

void BRK_SET(int32_t code, int32_t pane_line, int32_t source) {
    if (code == 9) {
        RUN_CURSOR(pane_line, source);
        return;
    }
    if (const int32_t i = BRK_LINE(pane_line, source)) BRK_SET_ON(code, i);
}

}  // namespace sextant
