// Definitions of the settings without another owner (see settings_state.h).
#include "ui/settings_state.h"

namespace sextant {

std::string IDEEXE;
int32_t FLAGTOOLTIP = -1;
int32_t FLAGHOVER = -1;
std::string JITPREV;
std::string JITPREVAUTO;

}  // namespace sextant
