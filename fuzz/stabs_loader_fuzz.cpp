// libFuzzer target: DEBUG_EXTRACT over a small PE32 image whose .stab and .stabstr sections are
// the fuzz input, with a code section for the lines to land in.
// Input: byte 0 flags (bit 0: a DLL), bytes 1-2 the length of .stab (little-endian), then .stab,
// then .stabstr.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/rooms.h"
#include "core/messages.h"
#include "debuginfo/stabs_loader.h"
#include "debuginfo/tables.h"
#include "engine/image_memory.h"
#include "host/synthetic_pe.h"
#include "inspect/running_vars.h"

namespace {

class QuietMessages : public sextant::MessageSink {
public:
    int show(const std::string&, const std::string&, unsigned) override { return sextant::SX_IDOK; }
};

// Code bytes with a NOP every 16 bytes and a breakpoint byte now and then, as real code has.
std::vector<uint8_t> code_bytes() {
    std::vector<uint8_t> code(0x3000);
    for (size_t i = 0; i < code.size(); ++i)
        code[i] = static_cast<uint8_t>(i % 16 == 7 ? 0x90 : 0x40 + i % 0x3F);
    code[0x123] = 0xCC;
    return code;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace sextant;
    using sextant::testing::SyntheticSection;
    static QuietMessages quiet;
    static const std::vector<uint8_t> code = code_bytes();
    static bool started = false;
    if (!started) {
        TABLES_PREDEFINED();
        TABLES_RESET();
        UI_SET_MESSAGE_SINK(&quiet);
        ROOMS_CONNECT();
        started = true;
    }
    if (size < 3) return 0;
    const int32_t dllflag = data[0] & 1;
    const size_t stab_len = std::min<size_t>(data[1] | data[2] << 8, size - 3);
    std::vector<uint8_t> stab(data + 3, data + 3 + stab_len);
    std::vector<uint8_t> stabstr(data + 3 + stab_len, data + size);
    std::vector<SyntheticSection> sections = {{".text", 0x1000, code},
                                              {".data", 0x4000, std::vector<uint8_t>(64)}};
    uint32_t rva = 0x5000;
    if (!stab.empty()) sections.push_back({".stab", rva, stab}), rva += 0x1000 + (stab.size() & ~0xFFFu);
    if (!stabstr.empty()) sections.push_back({".stabstr", rva, stabstr});

    auto image = ImageMemory::from_bytes(sextant::testing::build_pe(0x400000, sections));
    if (!image) return 0;
    DBGMEM_SET(image.get());
    DEBUG_EXTRACT(image->base(), "fuzz.exe", dllflag);
    DBGMEM_SET(nullptr);

    // What must hold whatever the input: counters within their tables, every saved byte the
    // original code byte, and no byte of the code changed but to a breakpoint on a line.
    if (LINENB < 0 || LINENB > LINEMAX || PROCNB < 0 || PROCNB >= PROCMAX || SOURCENB < -1 ||
        SOURCENB > SRCMAX)
        __builtin_trap();
    constexpr uint32_t TEXT = 0x401000;
    std::vector<bool> line_at(code.size(), false);
    for (int32_t i = 1; i <= LINENB; ++i) {
        const uint32_t off = RLINE[i].AD - TEXT;
        if (RLINE[i].PX < 1 || RLINE[i].PX > PROCNB) __builtin_trap();
        if (off < code.size()) {
            if (RLINE[i].SV != code[off]) __builtin_trap();
            line_at[off] = true;
        }
    }
    // Most blocks are untouched: only the bytes of a block that differs are looked at one by one.
    const uint8_t* now = image->at(TEXT);
    constexpr size_t BLOCK = 64;
    for (size_t b = 0; b < code.size(); b += BLOCK) {
        const size_t n = std::min(BLOCK, code.size() - b);
        if (std::memcmp(now + b, &code[b], n) == 0) continue;
        for (size_t off = b; off < b + n; ++off)
            if (now[off] != code[off] && !(now[off] == 0xCC && line_at[off])) __builtin_trap();
    }
    // Reset at the end: what the loading allocated in the indexes is freed within its own run, so
    // that the leak check does not run it twice. The globals' running records go too, as before
    // each debuggee: kept, they filled their table after a few hundred thousand inputs.
    TABLES_RESET_LOADED();
    VAR_RESET();
    return 0;
}
