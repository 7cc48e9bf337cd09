// libFuzzer target of the settings file reader. Each input is one sextant.ini read into fresh
// settings (an executable exists when its name has an even length). What is read is written, read
// and written again; from then on the text must stay the same at each run (a shortcut deleted by hand
// comes back to its default once, as it does when Sextant starts), and the window must be usable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/log_sink.h"
#include "core/messages.h"
#include "engine/engine_state.h"
#include "engine/start_recent.h"
#include "inspect/running_vars.h"
#include "sourceview/keyword_scan.h"
#include "sourceview/source_panes.h"
#include "ui/display_state.h"
#include "ui/settings_file.h"
#include "ui/settings_state.h"
#include "ui/shortcut_keys.h"

namespace sextant {
namespace {

class Silent : public MessageSink {
public:
    int show(const std::string&, const std::string&, unsigned) override { return SX_IDOK; }
};

Silent messages;

void Fresh() {
    FBCEXE.clear(), CMDLFBC.clear(), IDEEXE.clear(), JITPREV.clear(), EXENAME.clear();
    FONTNAME = "Courier new", FONTSIZE = 8, DSPOFS = 4, PROCSORT = 0;
    FLAGTOOLTIP = -1, FLAGHOVER = -1, HGLTFLAG = 0, FLAGLOG = 0, FLAGTRACE = 0;
    SAVEXE.fill(""), CMDEXE.fill("");
    for (auto& w : WTCHEXE) w.fill("");
    for (auto& b : BRKEXE) b.fill("");
    SHCUT_DEFAULTS([](MENUID m) { return static_cast<MENUHANDLE>(m) + 1; });
}

}  // namespace
}  // namespace sextant

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace sextant;
    UI_SET_MESSAGE_SINK(&messages);
    if (size > INI_FILEMAX) size = INI_FILEMAX;
    TINIENV env;
    env.file_exists = [](const std::string& path) { return path.size() % 2 == 0; };
    env.screen = {-100, 0, 1920, 1080};
    Fresh();
    const TINIAPPLY apply = INI_LOAD(std::string_view(reinterpret_cast<const char*>(data), size), env);
    const TINISCREEN& s = env.screen;
    if (apply.window && (apply.wnd.left < s.x || apply.wnd.left > s.x + s.w ||
                         apply.wnd.right - apply.wnd.left < INI_WNDMINWIDTH))
        std::abort();
    env.file_exists = [](const std::string&) { return true; };
    std::string written = INI_TEXT(apply.window ? apply.wnd : INI_WND_CLAMP({}, s));
    std::string previous;
    for (int run = 0; run < 2; ++run) {
        Fresh();
        previous = written;
        written = INI_TEXT(INI_LOAD(previous, env).wnd);
    }
    if (written != previous) std::abort();
    return 0;
}
