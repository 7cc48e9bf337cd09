// Writing sextant.ini: every setting in its fixed order, the blocks of the recent executables, the
// shortcut keys and the window rectangle last. Window thread.
#include "core/log_sink.h"
#include "engine/engine_state.h"
#include "engine/run_arming.h"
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

class Writer {
public:
    // One setting on one line: a line break inside a value would make a second line of it.
    void Put(const char* key, std::string value) {
        for (char& c : value)
            if (c == '\r' || c == '\n' || c == '\0') c = ' ';
        text_ += key;
        text_ += value;
        text_ += "\r\n";
    }
    void Put(const char* key, int64_t value) { Put(key, std::to_string(value)); }
    void YesNo(const char* key, int32_t flag) { Put(key, flag == -1 ? "TRUE" : "FALSE"); }
    std::string& Text() { return text_; }

private:
    std::string text_;
};

void Recent(Writer& w) {
    for (int i = 0; i < EXESLOTS; ++i) {
        if (SAVEXE[i].empty()) continue;
        w.Put("[EXE]=", SAVEXE[i]);
        if (!CMDEXE[i].empty()) w.Put("[CMD]=", CMDEXE[i]);
        for (int j = 0; j < WTCHEXESLOTS && !WTCHEXE[i][j].empty(); ++j) w.Put("[WTC]=", WTCHEXE[i][j]);
        for (int j = 1; j < BRKEXESLOTS; ++j)
            if (!BRKEXE[i][j].empty()) w.Put("[BRK]=", BRKEXE[i][j]);
    }
}

}  // namespace

std::string INI_TEXT(const TINIRECT& window) {
    Writer w;
    if (!FBCEXE.empty()) {
        w.Put("[FBC]=", FBCEXE);
        if (!CMDLFBC.empty()) w.Put("[FCD]=", CMDLFBC);
    }
    if (!IDEEXE.empty()) w.Put("[IDE]=", IDEEXE);
    Recent(w);
    w.YesNo("[TTP]=", FLAGTOOLTIP);
    w.YesNo("[HOV]=", FLAGHOVER);
    w.YesNo("[HLK]=", HGLTFLAG);
    w.Put("[FTN]=", FONTNAME);
    w.Put("[FTS]=", FONTSIZE);
    w.Put("[DPO]=", DSPOFS);
    w.Put("[CRE]=", CLRRICHEDIT);
    w.Put("[CRK]=", CLRKEYWORD);
    w.Put("[CCL]=", CLRCURLINE);
    w.Put("[CTB]=", CLRTMPBRK);
    w.Put("[CPB]=", CLRPERBRK);
    if (!JITPREV.empty()) w.Put("[JIT]=", JITPREV);
    if (!JITPREV.empty() && !JITPREVAUTO.empty()) w.Put("[JIA]=", JITPREVAUTO);
    w.Put("[LOG]=", FLAGLOG);
    w.Put("[PST]=", static_cast<uint32_t>(PROCSORT));
    w.Put("[FLT]=", FLAGTRACE);
    // Kept only while on: the switch is for comparing the two ways of running.
    if (ARMEVERY) w.YesNo("[ARM]=", -1);
    for (const std::string& shortcut : SHCUT_SAVED()) w.Put("[SCK]=", shortcut);
    w.Put("[WND]=", std::to_string(window.left) + "," + std::to_string(window.top) + "," +
                        std::to_string(window.right) + "," + std::to_string(window.bottom));
    return std::move(w.Text());
}

}  // namespace sextant
