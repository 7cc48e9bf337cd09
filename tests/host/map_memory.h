// A debuggee memory for host tests: bytes at 32-bit addresses held in a map, with the seam's
// all-or-nothing reads, and counters of the calls made through it.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "core/debuggee_memory.h"

namespace sextant {

class MapMemory : public DebuggeeMemory {
public:
    std::map<uint32_t, uint8_t> bytes;
    int reads = 0;
    int writes = 0;

    bool read(uint32_t address, void* out, size_t size) override {
        ++reads;
        uint8_t* to = static_cast<uint8_t*>(out);
        for (size_t i = 0; i < size; ++i) {
            const uint64_t at = uint64_t{address} + i;
            auto found = at <= UINT32_MAX ? bytes.find(static_cast<uint32_t>(at)) : bytes.end();
            if (found == bytes.end()) {
                std::memset(out, 0, size);
                return false;
            }
            to[i] = found->second;
        }
        return true;
    }

    bool write(uint32_t address, const void* data, size_t size) override {
        ++writes;
        put(address, data, size);
        return true;
    }

    uint32_t last_error() const override { return 299; }  // ERROR_PARTIAL_COPY

    // Makes `size` bytes readable, holding zeros.
    void map(uint32_t address, size_t size) {
        for (size_t i = 0; i < size; ++i) bytes[static_cast<uint32_t>(address + i)] = 0;
    }
    void put(uint32_t address, const void* data, size_t size) {
        const uint8_t* from = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i) bytes[static_cast<uint32_t>(address + i)] = from[i];
    }
    template <typename T>
    void put_value(uint32_t address, T value) {
        put(address, &value, sizeof value);
    }
    void put_text(uint32_t address, const std::string& text, bool terminated = true) {
        put(address, text.data(), text.size());
        if (terminated) put_value<uint8_t>(address + static_cast<uint32_t>(text.size()), 0);
    }
};

}  // namespace sextant
