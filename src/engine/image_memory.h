// A debuggee memory made from a PE32 file laid out as the system loader maps it: headers and
// sections at a chosen base, base relocations applied. Host tests and tools use it in place of a
// running process. One thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/debuggee_memory.h"

namespace sextant {

class ImageMemory : public DebuggeeMemory {
public:
    // The error number a failed read or write reports, as a process read that crosses into
    // unmapped memory does (ERROR_PARTIAL_COPY).
    static constexpr uint32_t PARTIAL_COPY = 299;
    // Larger images are refused (a corrupted size field must not allocate gigabytes).
    static constexpr uint32_t MAX_IMAGE_SIZE = 256u << 20;

    // Lays out `file` at `base` (0 = the image's preferred base). Null with `error` set when the
    // file is not a PE32 image that can be laid out.
    static std::unique_ptr<ImageMemory> from_bytes(const std::vector<uint8_t>& file, uint32_t base = 0,
                                                   std::string* error = nullptr);
    static std::unique_ptr<ImageMemory> from_file(const std::string& path, uint32_t base = 0,
                                                  std::string* error = nullptr);

    bool read(uint32_t address, void* out, size_t size) override;
    bool write(uint32_t address, const void* data, size_t size) override;
    uint32_t last_error() const override { return last_error_; }

    uint32_t base() const { return base_; }
    uint32_t preferred_base() const { return preferred_base_; }
    uint32_t size() const { return static_cast<uint32_t>(bytes_.size()); }

    // Makes a range unreadable and unwritable, as memory the process does not have.
    void unmap(uint32_t address, uint32_t size);
    // Whether every byte of the range is mapped.
    bool mapped(uint32_t address, size_t size) const;
    // Direct access to the laid-out bytes, for tests that corrupt or inspect them; null outside
    // the image.
    uint8_t* at(uint32_t address);

    // Calls made so far, to see how the loaders use the seam.
    size_t read_calls() const { return read_calls_; }
    size_t write_calls() const { return write_calls_; }
    void reset_counts() { read_calls_ = write_calls_ = 0; }

private:
    struct Range {
        uint32_t begin;  // offsets from base_
        uint32_t end;
    };
    ImageMemory() = default;
    bool offset_of(uint32_t address, size_t size, uint32_t& offset) const;
    void map(uint32_t begin, uint32_t end);

    uint32_t base_ = 0;
    uint32_t preferred_base_ = 0;
    std::vector<uint8_t> bytes_;
    std::vector<Range> ranges_;  // sorted, disjoint, not touching
    uint32_t last_error_ = 0;
    size_t read_calls_ = 0;
    size_t write_calls_ = 0;
};

}  // namespace sextant
