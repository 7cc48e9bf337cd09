// Reading sextant.ini: each line by its six-character key, the blocks of the recent executables,
// the window rectangle made usable on this screen, and one message for the lines not taken.
// Window thread.
#include <algorithm>
#include <optional>
#include <unordered_map>

#include "core/log_sink.h"
#include "core/messages.h"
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

// Turns the text of the settings file into settings. INI_LOAD cuts it into lines for one Reader,
// which finds a handler by the line's key; the handler writes the setting, or notes in TINIAPPLY
// what the window layer has to do. Order matters for the recent executables: an [EXE]= line opens
// a block, and the [CMD]=, [WTC]= and [BRK]= lines after it go to that block's slot. Finish must
// be called once, after the last line: it loads the shortcuts and reports the refused lines.
constexpr size_t KEYLEN = 6;
constexpr size_t PROBLEMS_SHOWN = 12;
constexpr size_t LINE_SHOWN = 48;
constexpr int64_t COLOURMAX = 0xFFFFFF;

// Changes A to Z alone, whatever the locale; other bytes, accented letters included, stay as they
// are.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Takes an optional '-' and 1 to 12 digits, nothing else: "", "-", "+5" and "5 " are refused. The
// digit limit keeps the sum far inside 64 bits, so no overflow test is needed. For "-12" the loop
// starts at index 1, builds 1, then 12, and returns -12.
std::optional<int64_t> Number(std::string_view text) {
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) i = 1;
    if (i >= text.size() || text.size() - i > 12) return std::nullopt;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

// Both limits are included.
std::optional<int64_t> InRange(std::string_view text, int64_t low, int64_t high) {
    std::optional<int64_t> n = Number(text);
    if (!n || *n < low || *n > high) return std::nullopt;
    return n;
}

// A line shown in the message: its start, with what cannot be printed as '?'.
std::string Shown(std::string_view line) {
    std::string s(line.substr(0, LINE_SHOWN));
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    if (line.size() > LINE_SHOWN) s += "...";
    return s;
}

// The cast keeps bytes from 0x80 up, negative in a signed char, from being taken for control
// characters.
bool Printable(std::string_view value) {
    return std::none_of(value.begin(), value.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; });
}

class Reader {
public:
    explicit Reader(const TINIENV& env) : env_(env) {}

    // Lines too short for a key, and unknown keys, are dropped without a message. The length test
    // comes after the lookup, so an overlong line is reported only if its key is known.
    void Line(std::string_view line, size_t number) {
        if (line.size() < KEYLEN) return;
        const std::string key(line.substr(0, KEYLEN));
        auto it = Handlers().find(key);
        if (it == Handlers().end()) return;
        // Set before the first possible Refuse, which reads both to describe the line.
        line_ = line;
        number_ = number;
        if (line.size() > INI_LINEMAX)
            return Refuse("longer than " + std::to_string(INI_LINEMAX) + " characters");
        // Blanks are trimmed at the end only; a space after the '=' stays part of the value.
        std::string_view value = line.substr(KEYLEN);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
        if (!Printable(value)) return Refuse("unreadable characters");
        (this->*(it->second))(std::string(value));
    }

    TINIAPPLY Finish() {
        // The shortcut lines are loaded together, once. A file without any leaves the SHCUT table
        // untouched.
        if (!shortcuts_.empty()) apply_.shortcuts = SHCUT_LOAD(shortcuts_);
        // The first recent slot becomes the current executable, and restart is asked for only when
        // that slot is filled.
        EXENAME = SAVEXE[0];
        apply_.restart = !SAVEXE[0].empty();
        if (env_.truncated)
            problems_.push_back("only the first " + std::to_string(INI_FILEMAX) + " bytes were read");
        // Comes after the note on truncation, so that both go into the same message.
        Report();
        return apply_;
    }

private:
    using Handler = void (Reader::*)(const std::string&);

    // Built on the first call and shared by later readers. A key has to be exactly KEYLEN
    // characters to be found, because Line looks up that many.
    static const std::unordered_map<std::string, Handler>& Handlers() {
        static const std::unordered_map<std::string, Handler> table = {
            {"[FBC]=", &Reader::Fbc},       {"[FCD]=", &Reader::Fcd},        {"[IDE]=", &Reader::Ide},
            {"[EXE]=", &Reader::Exe},       {"[CMD]=", &Reader::Cmd},        {"[WTC]=", &Reader::Wtc},
            {"[BRK]=", &Reader::Brk},       {"[TTP]=", &Reader::Tooltips},   {"[HOV]=", &Reader::Hover},
            {"[HLK]=", &Reader::Highlight}, {"[FTN]=", &Reader::FontName},   {"[FTS]=", &Reader::FontSize},
            {"[DPO]=", &Reader::LinePos},   {"[CRE]=", &Reader::Background}, {"[CRK]=", &Reader::Keyword},
            {"[CCL]=", &Reader::CurLine},   {"[CTB]=", &Reader::TmpBrk},     {"[CPB]=", &Reader::PerBrk},
            {"[JIT]=", &Reader::Jit},       {"[LOG]=", &Reader::Log},        {"[PST]=", &Reader::Sort},
            {"[JIA]=", &Reader::JitAuto},   {"[FLT]=", &Reader::Trace},      {"[SCK]=", &Reader::Shortcut},
            {"[WND]=", &Reader::Window},    {"[ARM]=", &Reader::ArmEvery},
        };
        return table;
    }

    void Refuse(const std::string& why) {
        // A refused executable still opens its block, whose lines then belong to no slot.
        if (line_.substr(0, KEYLEN) == "[EXE]=") {
            // Without this, the lines after a refused [EXE]= would be stored in the block before
            // it.
            block_ = -1;
            blocks_opened_ = true;
        }
        problems_.push_back("line " + std::to_string(number_) + " : " + Shown(line_) + "  (" + why + ")");
    }

    void Report() {
        if (problems_.empty()) return;
        std::string text = env_.path + "\nSome lines were not taken, their settings keep the defaults :";
        for (size_t i = 0; i < problems_.size() && i < PROBLEMS_SHOWN; ++i) text += "\n" + problems_[i];
        // With 15 problems the first 12 are listed, followed by "... and 3 more".
        if (problems_.size() > PROBLEMS_SHOWN)
            text += "\n... and " + std::to_string(problems_.size() - PROBLEMS_SHOWN) + " more";
        UI_MESSAGE("Settings file", text, SX_MB_ICONWARNING);
    }

    // With no file_exists function set, no file counts as existing.
    bool Exists(const std::string& path) const { return env_.file_exists && env_.file_exists(path); }

    void Fbc(const std::string& v) {
        if (v.empty()) return;
        std::string path = v;
        // The tests use the lowered copy, while the path keeps its own case. "C:\fb\fbc" gets
        // ".exe" added; "C:\fb\FBC64.EXE" is left alone.
        const std::string lowered = Lower(v);
        // A name already ending in ".exe" (fbc32.exe, fbc64.exe) is complete.
        if (lowered.find("fbc.exe") == std::string::npos && !EndsWith(lowered, ".exe")) path += ".exe";
        // The setting changes only when the file is there; otherwise FBCEXE keeps its value.
        if (Exists(path))
            FBCEXE = path;
        else
            UI_MESSAGE("Specified compiler:", path + "\nNot found !");
    }
    void Fcd(const std::string& v) { CMDLFBC = v; }
    void Ide(const std::string& v) {
        if (v.empty()) return;
        std::string path = v;
        // Here ".exe" anywhere in the value is enough for nothing to be added.
        if (Lower(v).find(".exe") == std::string::npos) path += ".exe";
        if (!Exists(path)) {
            UI_MESSAGE("Specified IDE/Editor:", path + "\nNot found !");
            return;
        }
        IDEEXE = path;
        apply_.ide = true;
    }

    void Exe(const std::string& v) {
        blocks_opened_ = true;
        // Closes the previous block before any test, so an early return leaves the following lines
        // without a slot.
        block_ = -1;
        // A recent executable that no longer exists goes silently, with its block.
        if (!Exists(v) || Lower(v).find(".exe") == std::string::npos) return;
        if (slot_ >= EXESLOTS) return Refuse("more than " + std::to_string(EXESLOTS) + " executables");
        // The slot number advances for accepted executables only, so dropped ones leave no gaps in
        // the list.
        block_ = slot_++;
        SAVEXE[block_] = v;
        // Clears what the slot held before, since the block may have no line for some of these.
        CMDEXE[block_].clear();
        WTCHEXE[block_].fill(std::string());
        BRKEXE[block_].fill(std::string());
        watches_ = 0;
        // Filling starts at entry 1 and entry 0 stays empty, which is why the limit reported in
        // Brk is BRKEXESLOTS - 1.
        breakpoints_ = 1;
    }
    // Whether a line of a block has a slot to go to.
    bool InBlock() {
        // Reported only before the first [EXE]= line. In a block that was dropped the result is
        // false with no message.
        if (!blocks_opened_) Refuse("before any [EXE]= line");
        return block_ >= 0;
    }
    void Cmd(const std::string& v) {
        if (InBlock()) CMDEXE[block_] = v;
    }
    void Wtc(const std::string& v) {
        // InBlock is asked first, so an empty line placed before any block is still reported.
        if (!InBlock() || v.empty()) return;
        if (watches_ >= WTCHEXESLOTS)
            return Refuse("more than " + std::to_string(WTCHEXESLOTS) + " in one block");
        WTCHEXE[block_][watches_++] = v;
    }
    void Brk(const std::string& v) {
        if (!InBlock() || v.empty()) return;
        if (breakpoints_ >= BRKEXESLOTS)
            return Refuse("more than " + std::to_string(BRKEXESLOTS - 1) + " in one block");
        BRKEXE[block_][breakpoints_++] = v;
    }

    // Case matters: "true" is refused. On is -1 and not 1, which is what the settings dialog and
    // the highlighting code compare with.
    std::optional<int32_t> YesNo(const std::string& v) {
        if (v == "TRUE") return -1;
        if (v == "FALSE") return 0;
        Refuse("TRUE or FALSE");
        return std::nullopt;
    }
    void Tooltips(const std::string& v) {
        // The condition tests whether there is a value, not the value itself: FALSE gives an
        // optional holding 0, which is stored like TRUE.
        if (auto flag = YesNo(v)) {
            FLAGTOOLTIP = *flag;
            apply_.tooltip = true;
        }
    }
    void ArmEvery(const std::string& v) {
        if (auto flag = YesNo(v)) ARMEVERY = *flag != 0;
    }
    void Hover(const std::string& v) {
        if (auto flag = YesNo(v)) FLAGHOVER = *flag;
    }
    void Highlight(const std::string& v) {
        if (auto flag = YesNo(v)) HGLTFLAG = *flag;
    }

    void FontName(const std::string& v) {
        if (v.empty() || v.size() > INI_FONTNAMEMAX)
            return Refuse("1 to " + std::to_string(INI_FONTNAMEMAX) + " characters");
        FONTNAME = v;
        apply_.font = true;
    }
    void FontSize(const std::string& v) {
        auto n = InRange(v, INI_FONTSIZEMIN, INI_FONTSIZEMAX);
        if (!n) return Refuse(std::to_string(INI_FONTSIZEMIN) + " to " + std::to_string(INI_FONTSIZEMAX));
        FONTSIZE = static_cast<int32_t>(*n);
        apply_.font = true;
    }
    void LinePos(const std::string& v) {
        auto n = Number(v);
        // These are the two values the dialog's position buttons store, so 3 is refused although
        // it lies between them.
        if (!n || (*n != 2 && *n != 4)) return Refuse("2 or 4");
        DSPOFS = static_cast<int32_t>(*n);
    }

    // Takes a decimal number up to 16777215, the three colour bytes of a COLORREF. Anything larger
    // would set its top byte.
    std::optional<uint32_t> Colour(const std::string& v) {
        auto n = InRange(v, 0, COLOURMAX);
        if (!n) Refuse("a colour, 0 to " + std::to_string(COLOURMAX));
        return n ? std::optional<uint32_t>(static_cast<uint32_t>(*n)) : std::nullopt;
    }
    void Background(const std::string& v) {
        if (auto c = Colour(v)) {
            CLRRICHEDIT = *c;
            apply_.background = true;
        }
    }
    void Keyword(const std::string& v) {
        if (auto c = Colour(v)) CLRKEYWORD = *c;
    }
    void CurLine(const std::string& v) {
        if (auto c = Colour(v)) CLRCURLINE = *c;
    }
    void TmpBrk(const std::string& v) {
        if (auto c = Colour(v)) CLRTMPBRK = *c;
    }
    void PerBrk(const std::string& v) {
        if (auto c = Colour(v)) CLRPERBRK = *c;
    }

    void Jit(const std::string& v) { JITPREV = v; }
    void JitAuto(const std::string& v) { JITPREVAUTO = v; }
    // Common range check for the small flags: reports a bad value with its limits, and the caller
    // then leaves its setting alone.
    std::optional<int64_t> Small(const std::string& v, int64_t high) {
        auto n = InRange(v, 0, high);
        if (!n) Refuse("0 to " + std::to_string(high));
        return n;
    }
    void Log(const std::string& v) {
        if (auto n = Small(v, 3)) FLAGLOG = static_cast<uint8_t>(*n);
    }
    void Sort(const std::string& v) {
        if (auto n = Small(v, 1)) PROCSORT = static_cast<int32_t>(*n);
    }
    void Trace(const std::string& v) {
        if (auto n = Small(v, 3)) FLAGTRACE = static_cast<uint8_t>(*n);
    }
    // Only collected here: Finish passes them all to SHCUT_LOAD.
    void Shortcut(const std::string& v) { shortcuts_.push_back(v); }

    void Window(const std::string& v) {
        int64_t edges[4] = {};
        size_t start = 0;
        for (int i = 0; i < 4; ++i) {
            // The first three numbers end at a comma, the fourth at the end of the value. In
            // "10,20,810,620" the cuts fall at 2, 5, 9 and 13.
            const size_t comma = i < 3 ? v.find(',', start) : v.size();
            auto n = comma == std::string::npos
                         ? std::nullopt
                         : InRange(std::string_view(v).substr(start, comma - start), INT32_MIN, INT32_MAX);
            // The second test refuses a fifth number: once the last one starts, no comma may
            // follow.
            if (!n || (i == 3 && v.find(',', start) != std::string::npos))
                return Refuse("left,top,right,bottom");
            edges[i] = *n;
            start = comma + 1;
        }
        TINIRECT r{static_cast<int32_t>(edges[0]), static_cast<int32_t>(edges[1]),
                   static_cast<int32_t>(edges[2]), static_cast<int32_t>(edges[3])};
        // Reached only with four good numbers, so a bad line never gives half a rectangle.
        apply_.window = true;
        apply_.wnd = INI_WND_CLAMP(r, env_.screen);
    }

    // A reference: the environment must outlive the reader, as it does in INI_LOAD.
    const TINIENV& env_;
    TINIAPPLY apply_;
    std::vector<std::string> problems_;
    std::vector<std::string> shortcuts_;
    // Views the caller's text without copying it, so it is good only while that text exists.
    std::string_view line_;
    size_t number_ = 0;
    int slot_ = 0;    // next free recent slot
    int block_ = -1;  // slot of the block being read; -1 when its lines are ignored
    bool blocks_opened_ = false;
    int watches_ = 0;      // next watch entry of the block
    int breakpoints_ = 1;  // next breakpoint entry of the block
};

// One edge pair: a start outside the screen goes to the screen's edge; the length is at least
// `least` and at most the screen's, when that is larger.
void Clamp(int32_t& low, int32_t& high, int32_t edge, int32_t size, int32_t least) {
    // Worked out in 64 bits, as edges read from the file can be near the limits of int32_t.
    const int64_t far_edge = int64_t{edge} + size;
    // Moving the start changes the length measured next. From -50 to 500 on a screen 1024 wide,
    // low becomes 0, the length 500 is raised to 700, and high ends at 700.
    if (low < edge || low > far_edge) low = edge;
    int64_t length = int64_t{high} - low;
    if (length < least) length = least;
    // On a screen no larger than `least` the minimum wins and the length is not cut. Elsewhere the
    // cut limits the length alone: 900 to 1700 on a 1024 screen stays as it is and reaches past
    // the edge.
    if (size > least && length > size) length = size;
    high = static_cast<int32_t>(std::min<int64_t>(int64_t{low} + length, INT32_MAX));
}

}  // namespace

// Width and height are treated separately; the rectangle is a copy, so the caller's stays
// unchanged.
TINIRECT INI_WND_CLAMP(TINIRECT r, const TINISCREEN& screen) {
    Clamp(r.left, r.right, screen.x, screen.w, INI_WNDMINWIDTH);
    Clamp(r.top, r.bottom, screen.y, screen.h, INI_WNDMINHEIGHT);
    return r;
}

TINIAPPLY INI_LOAD(std::string_view text, const TINIENV& env) {
    Reader reader(env);
    size_t number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without '\n' gives npos: substr has then taken all that is left, and the
        // whole rest is removed, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Takes off the CR of a CR LF ending; otherwise it would count as an unreadable character
        // in the value.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Every line is counted, blank and unknown ones too, so the numbers in the message match
        // those in a text editor.
        reader.Line(line, ++number);
    }
    return reader.Finish();
}

}  // namespace sextant
