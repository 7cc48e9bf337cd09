// Support for tests of the stabs loader: recording message and view sinks, synthetic images with
// a code section and stab records, and a test base that resets the tables around each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/rooms.h"
#include "core/messages.h"
#include "core/view.h"
#include "debuginfo/load_follow_up.h"
#include "debuginfo/stabs_loader.h"
#include "debuginfo/tables.h"
#include "engine/image_memory.h"
#include "engine/watch_link.h"
#include "host/synthetic_pe.h"

namespace sextant::testing {

struct ShownMessage {
    std::string caption;
    std::string text;
    unsigned flags;
};

class RecordingMessages : public MessageSink {
public:
    std::vector<ShownMessage> shown;
    int show(const std::string& caption, const std::string& text, unsigned flags) override {
        shown.push_back({caption, text, flags});
        return SX_IDOK;
    }
};

// Records the follow-up calls in order, as "name" or "name:argument": the view's, the follow-up's
// of the loading and the watches'.
class RecordingView : public ViewSink, public LoadFollowUp, public WatchLink {
public:
    std::vector<std::string> calls;
    void status_text(int part, const std::string& text) override {
        calls.push_back("status" + std::to_string(part) + ":" + text);
    }
    void but_enable() override { calls.push_back("but_enable"); }
    void menu_enable() override { calls.push_back("menu_enable"); }
    void globals_load(int32_t mode) override { calls.push_back("globals_load:" + std::to_string(mode)); }
    void watches_restore() override { calls.push_back("watch_check"); }
    void restore() override { calls.push_back("watch_restore"); }
    void proc_watch(int32_t k) override { calls.push_back("proc_watch:" + std::to_string(k)); }
    void owner_gone(uint32_t sk) override { calls.push_back("owner_gone:" + std::to_string(sk)); }
    void save() override { calls.push_back("watch_sav"); }
    void delete_all() override { calls.push_back("watch_del_all"); }
    void load_sources(int first) override { calls.push_back("load_sources:" + std::to_string(first)); }
    void brk_apply() override { calls.push_back("brk_apply"); }
};

// The follow-up calls of a loading that went to its end, for sources from `first` on.
inline std::vector<std::string> full_follow_up(int first) {
    return {"status0:Loading debug data",
            "globals_load:0",
            "watch_check",
            "status0:Loading sources",
            "load_sources:" + std::to_string(first),
            "but_enable",
            "menu_enable",
            "brk_apply"};
}

constexpr uint32_t SYN_BASE = 0x400000;
constexpr uint32_t SYN_TEXT = 0x1000;  // rva of the code section

// Code bytes that are neither a NOP nor a breakpoint, distinct from one offset to the next.
inline std::vector<uint8_t> code_pattern(size_t size) {
    std::vector<uint8_t> code(size);
    for (size_t i = 0; i < size; ++i) code[i] = static_cast<uint8_t>(0x40 + i % 0x40);
    return code;
}

// A program image: `code` as .text at rva 0x1000, then .data, .stab and .stabstr; more sections
// may be put before .stab (`before`) or after it.
struct StabImageSpec {
    std::vector<uint8_t> code = code_pattern(0x400);
    std::vector<StabRecord> records;
    std::vector<uint8_t> data = std::vector<uint8_t>(64, 0);
    std::vector<SyntheticSection> before;  // placed between .data and .stab
    uint32_t base = SYN_BASE;
    bool with_stabs = true;
};

inline std::vector<uint8_t> stab_image_file(const StabImageSpec& spec) {
    std::vector<SyntheticSection> sections;
    uint32_t rva = SYN_TEXT;
    auto place = [&](SyntheticSection s) {
        s.rva = rva;
        const uint32_t vs = s.vsize ? s.vsize : static_cast<uint32_t>(s.data.size());
        rva = syn_align(rva + std::max<uint32_t>(vs, 1), SYN_SECTION_ALIGN);
        sections.push_back(std::move(s));
    };
    place({".text", 0, spec.code});
    place({".data", 0, spec.data});
    for (const SyntheticSection& s : spec.before) place(s);
    if (spec.with_stabs) {
        const StabSections st = build_stabs(spec.records);
        place({".stab", 0, st.stab});
        place({".stabstr", 0, st.stabstr});
    }
    return build_pe(spec.base, sections);
}

inline std::unique_ptr<ImageMemory> stab_image(const StabImageSpec& spec, uint32_t load_base = 0) {
    std::string error;
    auto image = ImageMemory::from_bytes(stab_image_file(spec), load_base, &error);
    EXPECT_TRUE(image) << error;
    return image;
}

// Records of the compiler's assembler back end, in the order it writes them.
inline StabRecord so(const std::string& text) { return {0x64, 0, 0, SYN_BASE + SYN_TEXT, text}; }
inline StabRecord so_end() { return {0x64, 0, 0, 0, ""}; }
inline StabRecord fun(const std::string& text, uint16_t line, uint32_t offset) {
    return {0x24, 0, line, SYN_BASE + SYN_TEXT + offset, text};
}
inline StabRecord fun_end(uint32_t size) { return {0x24, 0, 0, size, ""}; }
inline StabRecord sline(uint16_t line, uint32_t offset) { return {0x44, 0, line, offset, ""}; }
inline StabRecord lbrac(uint32_t offset) { return {0xC0, 0, 0, offset, ""}; }
inline StabRecord rbrac(uint32_t offset) { return {0xE0, 0, 0, offset, ""}; }
inline StabRecord sym(uint8_t type, const std::string& text, uint32_t value) {
    return {type, 0, 0, value, text};
}

// Resets the tables and installs recording sinks for each test.
class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        TABLES_PREDEFINED();
        TABLES_RESET();
        messages.shown.clear();
        view.calls.clear();
        UI_SET_MESSAGE_SINK(&messages);
        VIEW_SET_SINK(&view);
        LOAD_FOLLOW_UP_SET(&view);
        WATCH_LINK_SET(&view);
    }
    void TearDown() override {
        UI_SET_MESSAGE_SINK(nullptr);
        WATCH_LINK_SET(nullptr);
        ROOMS_CONNECT();
        VIEW_SET_SINK(nullptr);
        DBGMEM_SET(nullptr);
    }
    // Runs the loader over `image` as the debuggee's memory.
    void load(ImageMemory& image, int32_t dllflag = 0, const std::string& name = "prog.exe") {
        DBGMEM_SET(&image);
        image.reset_counts();
        view.calls.clear();
        DEBUG_EXTRACT(image.base(), name, dllflag);
    }
    uint8_t byte_at(ImageMemory& image, uint32_t address) {
        uint8_t b = 0;
        EXPECT_TRUE(image.read(address, &b, 1)) << std::hex << address;
        return b;
    }

    RecordingMessages messages;
    RecordingView view;
};

}  // namespace sextant::testing
