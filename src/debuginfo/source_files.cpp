// Lookup of source paths in SOURCE through an index, and the search for the compile information
// in the program's data section. Debug thread, while the debuggee is stopped.
#include "debuginfo/source_files.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "core/debuggee_memory.h"
#include "debuginfo/tables.h"

namespace sextant {

std::string COMPINFO;
std::string (*SOURCE_NAME_DECODE)(const std::string& written) = nullptr;

std::string SOURCE_NAME_TEXT(const std::string& written) {
    return SOURCE_NAME_DECODE ? SOURCE_NAME_DECODE(written) : written;
}

namespace {

// SOURCE is searched once per module and once per switch of included file, and a large program
// has many of both. The index maps each path to its first index. The loaders append to SOURCE,
// give back the newest entry or rewrite it in place (a module's directory becoming its file), so
// the index is brought up to date from its newest entry on, and a hit is checked against SOURCE.
struct SourceIndex {
    std::unordered_map<std::string, int32_t> first;
    std::vector<std::string> shadow;  // SOURCE[i] as it was when indexed

    void drop_last() {
        const int32_t i = static_cast<int32_t>(shadow.size()) - 1;
        auto it = first.find(shadow.back());
        if (it != first.end() && it->second == i) first.erase(it);
        shadow.pop_back();
    }

    void sync() {
        const size_t wanted = SOURCENB < 0 ? 0 : static_cast<size_t>(std::min(SOURCENB, SRCMAX)) + 1;
        while (shadow.size() > wanted) drop_last();
        if (!shadow.empty() && shadow.back() != SOURCE[shadow.size() - 1]) drop_last();
        while (shadow.size() < wanted) {
            const int32_t i = static_cast<int32_t>(shadow.size());
            shadow.push_back(SOURCE[i]);
            first.emplace(SOURCE[i], i);
        }
    }

    void clear() {
        first.clear();
        shadow.clear();
    }
};

SourceIndex source_index;

int32_t check_source_scan(const std::string& STRG) {
    for (int32_t i = 0; i <= std::min(SOURCENB, SRCMAX); ++i)
        if (SOURCE[i] == STRG) return i;
    return -1;
}

constexpr char MARKER[] = "$$__COMPILINFO__$$";
constexpr size_t MARKERLEN = sizeof(MARKER) - 1;  // 18
// The .data section of a large program is a few megabytes; a size beyond this is not believed.
constexpr uint32_t COMPINFO_MAXSIZE = 64u << 20;

}  // namespace

int32_t CHECK_SOURCE(const std::string& STRG) {
    source_index.sync();
    auto it = source_index.first.find(STRG);
    if (it == source_index.first.end()) return -1;
    if (SOURCE[it->second] == STRG) return it->second;
    // SOURCE was rewritten behind the index's back: start it again.
    source_index.clear();
    return check_source_scan(STRG);
}

void CHECK_SOURCE_RESET() { source_index.clear(); }

void COMPINFO_LOAD(uint32_t ADR, uint32_t SIZE) {
    DebuggeeMemory* memory = DBGMEM();
    if (!memory || SIZE < MARKERLEN || SIZE > COMPINFO_MAXSIZE) return;
    std::vector<uint8_t> buf(SIZE, 0);
    memory->read(ADR, buf.data(), buf.size());  // a failed read leaves zeros: nothing is found

    const uint8_t* begin = buf.data();
    const uint8_t* end = begin + buf.size();
    const uint8_t* hit = std::search(begin, end, MARKER, MARKER + MARKERLEN);
    if (hit != end) {
        const uint8_t* stop = std::find(hit, end, 0);
        COMPINFO.assign(hit, stop);
    }

    // The same marker written as UTF-16 (little-endian) characters; such a text wins.
    uint8_t wide[2 * MARKERLEN];
    for (size_t i = 0; i < MARKERLEN; ++i) {
        wide[2 * i] = static_cast<uint8_t>(MARKER[i]);
        wide[2 * i + 1] = 0;
    }
    hit = std::search(begin, end, wide, wide + sizeof(wide));
    if (hit != end) {
        std::string text;
        for (const uint8_t* p = hit; p + 1 < end; p += 2) {
            const unsigned unit = p[0] | p[1] << 8;
            if (unit == 0) break;
            text.push_back(unit < 256 ? static_cast<char>(unit) : '?');
        }
        COMPINFO = text;
    }
}

}  // namespace sextant
