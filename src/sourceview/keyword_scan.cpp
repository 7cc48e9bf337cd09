// The scan of FreeBASIC source lines for the keyword highlighting (keywords, strings and comments of
// one line, the ranges of a whole source) and the store of the keywords of executable lines.
// Runs on the window thread.
#include "sourceview/keyword_scan.h"

#include <algorithm>
#include <utility>

#include "debuginfo/tables.h"

namespace sextant {

namespace {

// The scanned line: lower case, cut to HGLTLINELEN, with one blank after it so that a look at the
// character after the last one is always inside the buffer.
struct LineText {
    std::array<char, HGLTLINELEN + 2> LN{};
    int32_t n = 0;  // characters of the line, the blank not counted
};

template <typename Char>
LineText prepare(std::basic_string_view<Char> text) {
    LineText t;
    size_t n = std::min<size_t>(text.size(), HGLTLINELEN);
    while (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n' || text[n - 1] == ' ')) --n;
    for (size_t i = 0; i < n; ++i) {
        auto c = static_cast<uint32_t>(text[i]);
        // Keywords are ASCII; any other character only needs to stay part of a word.
        if (c >= 0x80 || c == 0) c = 0x80;
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
        t.LN[i] = static_cast<char>(c);
    }
    t.LN[n] = ' ';
    t.n = static_cast<int32_t>(n);
    return t;
}

bool is_separator(char c) { return std::string_view("()= \t:,[]<>").find(c) != std::string_view::npos; }

bool opens_block(const LineText& t, int32_t p) { return t.LN[p] == '/' && t.LN[p + 1] == '\''; }
bool closes_block(const LineText& t, int32_t p) { return t.LN[p] == '\'' && t.LN[p + 1] == '/'; }

bool opens_procedure(std::string_view w) {
    return w == "sub" || w == "function" || w == "operator" || w == "property" || w == "destructor" ||
           w == "constructor" || w == "public" || w == "private";
}

void add(std::array<TMODIF, HGLTLISTMAX>& list, int32_t& cpt, int32_t ps0, int32_t lg) {
    if (cpt >= HGLTLISTMAX) return;
    list[cpt].PS = ps0 + 1;
    list[cpt].LG = lg;
    ++cpt;
}

// Inside a block comment begun at `start`: runs to its close (returns the position after it) or to
// the end of the line (returns n with the depth still open).
int32_t block_comment(const LineText& t, int32_t p, int32_t start, int32_t& depth, THGLTLINE& out) {
    while (p < t.n) {
        if (opens_block(t, p)) {
            ++depth, p += 2;
        } else if (closes_block(t, p)) {
            p += 2;
            if (--depth == 0) break;
        } else {
            ++p;
        }
    }
    // A line wholly inside a comment that holds nothing gives no range.
    if (p > start) add(out.COMMT, out.CPTM, start, std::min(p, t.n) - start);
    return p;
}

// A string opened at `p`; `escaped` for !"...", where a backslash takes the next character with it.
int32_t string_end(const LineText& t, int32_t p, bool escaped, THGLTLINE& out) {
    const int32_t start = p++;
    while (p < t.n) {
        if (escaped && t.LN[p] == '\\' && p + 1 < t.n) {
            p += 2;
        } else if (t.LN[p] == '"') {
            if (t.LN[p + 1] != '"') {
                ++p;
                break;
            }
            p += 2;
        } else {
            ++p;
        }
    }
    add(out.QUOTE, out.CPTQ, start, std::min(p, t.n) - start);
    return p;
}

// A word runs to a separator, or to what opens a string or a comment, which is examined next.
int32_t word_end(const LineText& t, int32_t p) {
    while (p < t.n && !is_separator(t.LN[p]) && t.LN[p] != '"' && t.LN[p] != '\'' && !opens_block(t, p)) ++p;
    return p;
}

void scan(const LineText& t, int32_t& depth, THGLTLINE& out) {
    out.CPTK = out.CPTM = out.CPTQ = 0;
    out.PROCBEGIN = 0;
    if (depth < 0) depth = 0;
    int32_t p = 0;
    if (depth > 0) p = block_comment(t, 0, 0, depth, out);
    while (p < t.n) {
        const char c = t.LN[p];
        if (is_separator(c)) {
            ++p;
        } else if (opens_block(t, p)) {
            depth = 1;
            p = block_comment(t, p + 2, p, depth, out);
        } else if (c == '"') {
            p = string_end(t, p, p > 0 && t.LN[p - 1] == '!', out);
        } else if (c == '\'') {
            add(out.COMMT, out.CPTM, p, t.n - p);
            return;
        } else {
            const int32_t b = p;
            p = word_end(t, p);
            const std::string_view w(t.LN.data() + b, static_cast<size_t>(p - b));
            if (!HGLT_ISKEYWORD(w)) continue;
            if (out.CPTK == 0 && opens_procedure(w)) out.PROCBEGIN = 1;
            add(out.MODIF, out.CPTK, b, p - b);
            if (w == "rem") {
                if (p < t.n) add(out.COMMT, out.CPTM, p, t.n - p);
                return;
            }
        }
    }
}

}  // namespace

void HGLT_SCANLINE(std::string_view text, int32_t& FLAGCOMMENT, THGLTLINE& out) {
    scan(prepare(text), FLAGCOMMENT, out);
}

void HGLT_SCANLINE(std::wstring_view text, int32_t& FLAGCOMMENT, THGLTLINE& out) {
    scan(prepare(text), FLAGCOMMENT, out);
}

void HGLT_RANGES(const THGLTLINE& line, std::vector<THGLTRANGE>& out) {
    const size_t first = out.size();
    for (int32_t k = 0; k < line.CPTK; ++k) {
        const bool head = k == 0 && line.PROCBEGIN == 1;
        out.push_back({line.MODIF[k].PS, line.MODIF[k].LG, head ? HGLTKIND::PROCHEAD : HGLTKIND::KEYWORD});
    }
    for (int32_t k = 0; k < line.CPTQ; ++k)
        out.push_back({line.QUOTE[k].PS, line.QUOTE[k].LG, HGLTKIND::STRING});
    for (int32_t k = 0; k < line.CPTM; ++k)
        out.push_back({line.COMMT[k].PS, line.COMMT[k].LG, HGLTKIND::COMMENT});
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
              [](const THGLTRANGE& a, const THGLTRANGE& b) { return a.PS < b.PS; });
}

std::vector<std::string_view> HGLT_SPLITLINES(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t b = 0;
    for (size_t p = 0; p < text.size(); ++p) {
        if (text[p] != '\r' && text[p] != '\n') continue;
        lines.push_back(text.substr(b, p - b));
        if (text[p] == '\r' && p + 1 < text.size() && text[p + 1] == '\n') ++p;
        b = p + 1;
    }
    if (b < text.size()) lines.push_back(text.substr(b));
    return lines;
}

// The store of the keywords of executable lines.

int32_t HGLTFLAG = 0;
std::vector<TMODIF> HGLTDATA(HGLTMAXINI + 1);
int32_t HGLTPT = 0;
int32_t HGLTMAX = HGLTMAXINI;

namespace {

int32_t last_line_entry() { return std::clamp<int32_t>(LINENB, 0, static_cast<int32_t>(RLINE.size()) - 1); }

// Appends one copy of the keywords and points every entry of `lines` (RLINE indexes) at it.
void store(const std::vector<int32_t>& lines, const std::array<TMODIF, HGLTLISTMAX>& DATAS, int32_t CPTK) {
    CPTK = std::clamp(CPTK, 0, HGLTLISTMAX);
    if (lines.empty()) return;
    HGLTPT = std::max(HGLTPT, 0);
    while (HGLTPT + CPTK > HGLTMAX) HGLTMAX += HGLTGROW;
    if (HGLTDATA.size() < static_cast<size_t>(HGLTMAX) + 1) HGLTDATA.resize(static_cast<size_t>(HGLTMAX) + 1);
    const int32_t hp = HGLTPT + 1;
    for (int32_t k = 0; k < CPTK; ++k) HGLTDATA[static_cast<size_t>(hp + k)] = DATAS[static_cast<size_t>(k)];
    HGLTPT += CPTK;
    for (int32_t i : lines) {
        RLINE[static_cast<size_t>(i)].HP = hp;
        RLINE[static_cast<size_t>(i)].HN = CPTK;
    }
    if (HGLTPT > HGLTMAX - HGLTMARGIN) {
        HGLTMAX += HGLTGROW;
        HGLTDATA.resize(static_cast<size_t>(HGLTMAX) + 1);
    }
}

}  // namespace

void HGLT_RESET() {
    HGLTDATA.assign(HGLTMAXINI + 1, TMODIF{});
    HGLTPT = 0;
    HGLTMAX = HGLTMAXINI;
}

void HGLT_DATA(int32_t NLINE, int32_t SRC, const std::array<TMODIF, HGLTLISTMAX>& DATAS, int32_t CPTK) {
    std::vector<int32_t> lines;
    const int32_t last = last_line_entry();
    for (int32_t i = 1; i <= last; ++i) {
        if (RLINE[static_cast<size_t>(i)].NU == NLINE && RLINE[static_cast<size_t>(i)].SX == SRC)
            lines.push_back(i);
    }
    store(lines, DATAS, CPTK);
}

std::vector<TMODIF> HGLT_LINEDATA(int32_t i) {
    if (i < 1 || i > last_line_entry()) return {};
    const TLINE& l = RLINE[static_cast<size_t>(i)];
    if (l.HN <= 0 || l.HN > HGLTLISTMAX || l.HP < 1 || l.HP > HGLTPT - l.HN + 1) return {};
    if (static_cast<size_t>(l.HP + l.HN) > HGLTDATA.size()) return {};
    return {HGLTDATA.begin() + l.HP, HGLTDATA.begin() + l.HP + l.HN};
}

THGLTSOURCE HGLT_SOURCE(int32_t SRC, const std::vector<std::string_view>& lines) {
    // The executable lines of this source by line number, so that each line finds its entries at once.
    std::vector<std::pair<int32_t, int32_t>> entries;  // (NU, RLINE index)
    const int32_t last = last_line_entry();
    for (int32_t i = 1; i <= last; ++i) {
        if (RLINE[static_cast<size_t>(i)].SX == SRC)
            entries.emplace_back(RLINE[static_cast<size_t>(i)].NU, i);
    }
    std::sort(entries.begin(), entries.end());

    THGLTSOURCE src;
    src.FIRST.reserve(lines.size() + 1);
    THGLTLINE line;
    std::vector<int32_t> same;
    size_t e = 0;
    for (size_t m = 0; m < lines.size(); ++m) {
        src.FIRST.push_back(static_cast<int32_t>(src.RANGES.size()));
        HGLT_SCANLINE(lines[m], src.FLAGCOMMENT, line);
        HGLT_RANGES(line, src.RANGES);
        const auto nline = static_cast<int32_t>(m + 1);
        while (e < entries.size() && entries[e].first < nline) ++e;
        same.clear();
        for (; e < entries.size() && entries[e].first == nline; ++e) same.push_back(entries[e].second);
        if (line.CPTK != 0) store(same, line.MODIF, line.CPTK);
    }
    src.FIRST.push_back(static_cast<int32_t>(src.RANGES.size()));
    return src;
}

}  // namespace sextant
