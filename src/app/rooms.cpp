// The links between the rooms, installed once by ROOMS_CONNECT. Window thread, before any debuggee.
#include "app/rooms.h"

#include "engine/start_reset.h"

namespace sextant {

void ROOMS_CONNECT() { DEBUGGEE_RESET_SET(RE_INI); }

}  // namespace sextant
