// Access to the fixture images built by the Windows build, for host tests that lay them out.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/image_memory.h"
#include "support/pe_file.h"

namespace sextant::testing {

inline std::string fixture_path(const std::string& name) {
    return std::string(SEXTANT_FIXTURE_DIR) + "/" + name;
}

inline std::vector<uint8_t> fixture_bytes(const std::string& name) {
    return test::file_bytes(fixture_path(name));
}

// The fixture laid out at `base` (0: its preferred base); fails the test when it is missing.
inline std::unique_ptr<ImageMemory> fixture_image(const std::string& name, uint32_t base = 0) {
    std::string error;
    auto image = ImageMemory::from_file(fixture_path(name), base, &error);
    EXPECT_TRUE(image) << name << ": " << error << " (the Windows build makes the fixtures: make win)";
    return image;
}

// The PE file readers are shared with the Wine tests.
using test::coff_symbol_rva;
using test::file_offset_of;

}  // namespace sextant::testing
