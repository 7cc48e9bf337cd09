// libFuzzer target: the DWARF loader over objdump listings that are the fuzz input, loading into
// a small PE32 image whose code section takes the lines.
// Input: the information listing, a zero byte, then the decoded line listing. The image is
// "prog.exe", so the unit loaded is the one named prog.c.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/messages.h"
#include "debuginfo/dwarf_loader.h"
#include "debuginfo/objdump_tool.h"
#include "debuginfo/stabs_bulk.h"
#include "debuginfo/tables.h"
#include "engine/image_memory.h"
#include "host/synthetic_pe.h"

namespace {

class QuietMessages : public sextant::MessageSink {
public:
    int show(const std::string&, const std::string&, unsigned) override { return sextant::SX_IDOK; }
};

// Hands out the two parts of the input as the two listings.
class InputRunner : public sextant::ObjdumpRunner {
public:
    std::string info, lines;
    std::string folder() const override { return "C:\\sextant"; }
    bool available() const override { return true; }
    sextant::ObjdumpRun run(const std::string& options, const std::string&,
                            const sextant::ListingLine& line) override {
        const std::string& text = options == "--dwarf=info" ? info : lines;
        sextant::ListingSplitter split(line);
        split.feed(text.data(), text.size());
        split.finish();
        return {};
    }
};

std::vector<uint8_t> code_bytes() {
    std::vector<uint8_t> code(0x3000);
    for (size_t i = 0; i < code.size(); ++i)
        code[i] = static_cast<uint8_t>(i % 16 == 7 ? 0x90 : 0x40 + i % 0x3F);
    return code;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace sextant;
    static QuietMessages quiet;
    static InputRunner runner;
    static const std::vector<uint8_t> code = code_bytes();
    static bool started = false;
    if (!started) {
        TABLES_PREDEFINED();
        TABLES_RESET();
        UI_SET_MESSAGE_SINK(&quiet);
        OBJDUMP_SET_RUNNER(&runner);
        started = true;
    }
    const char* text = reinterpret_cast<const char*>(data);
    const char* zero = static_cast<const char*>(std::memchr(text, 0, size));
    runner.info.assign(text, zero ? static_cast<size_t>(zero - text) : size);
    runner.lines.assign(zero ? zero + 1 : text + size, zero ? text + size - zero - 1 : 0);

    auto image = ImageMemory::from_bytes(sextant::testing::build_pe(
        0x400000, {{".text", 0x1000, code}, {".data", 0x4000, std::vector<uint8_t>(64)}}));
    if (!image) return 0;
    constexpr uint32_t TEXT = 0x401000;
    {
        CodeBytes bytes(*image, {{TEXT, static_cast<uint32_t>(code.size())}});
        DW_EXTRACT("Z:\\fuzz\\prog.exe", 0, 0, bytes);
        bytes.flush();
    }
    // Whatever the input: counters within their tables, every line in a procedure with the
    // original code byte saved, and no byte changed but to a breakpoint on a line.
    if (LINENB < 0 || LINENB > LINEMAX || PROCNB < 0 || PROCNB >= PROCMAX || SOURCENB < -1 ||
        SOURCENB > SRCMAX || UDTMAX > TYPEMAX || CUDTNB > CUDTMAX || ARRNB > ARRMAX || EXCLDNB > EXCLDMAX)
        __builtin_trap();
    std::vector<bool> line_at(code.size(), false);
    for (int32_t i = 1; i <= LINENB; ++i) {
        const uint32_t off = RLINE[i].AD - TEXT;
        if (RLINE[i].PX < 1 || RLINE[i].PX > PROCNB) __builtin_trap();
        if (off < code.size()) {
            if (RLINE[i].SV != code[off]) __builtin_trap();
            line_at[off] = true;
        }
    }
    for (int32_t k = 1; k <= VRBGBL; ++k)
        if (VRB[k].TYP < 0 || VRB[k].TYP > UDTMAX) __builtin_trap();
    const uint8_t* now = image->at(TEXT);
    for (size_t off = 0; off < code.size(); ++off)
        if (now[off] != code[off] && !(now[off] == 0xCC && line_at[off])) __builtin_trap();
    TABLES_RESET_LOADED();
    return 0;
}
