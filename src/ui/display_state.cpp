// Definitions of the layout and font state of the main window (see display_state.h).
#include "ui/display_state.h"

namespace sextant {

std::atomic<int32_t> DSPTYP{DSPTYP_NORMAL};
std::atomic<int32_t> DSPSIZE{10};
std::atomic<int32_t> DSPWIDTH{0};

std::string FONTNAME = "Courier new";
int32_t FONTSIZE = 8;
uint32_t CLRRICHEDIT = 16777215;

}  // namespace sextant
