// The installed link to the program's own windows. Window thread.
#include "inspect/inspect_ui_link.h"

namespace sextant {

namespace {
InspectUiLink* installed = nullptr;
}

void INSPECT_UI_SET(InspectUiLink* link) { installed = link; }
InspectUiLink* INSPECT_UI() { return installed; }

}  // namespace sextant
