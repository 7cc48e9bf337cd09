// The installed objdump runner and the splitting of its output into lines. Portable; the thread
// of the caller.
#include "debuginfo/objdump_tool.h"

#include <cstring>

namespace sextant {

namespace {
ObjdumpRunner* installed = nullptr;
}  // namespace

void OBJDUMP_SET_RUNNER(ObjdumpRunner* runner) { installed = runner; }
ObjdumpRunner* OBJDUMP_RUNNER() { return installed; }

void ListingSplitter::emit() {
    if (!pending_.empty() && pending_.back() == '\r') pending_.pop_back();
    line_(pending_);
    pending_.clear();
    overlong_ = false;
}

void ListingSplitter::feed(const char* bytes, size_t size) {
    while (size > 0) {
        const char* end = static_cast<const char*>(std::memchr(bytes, '\n', size));
        const size_t take = end ? static_cast<size_t>(end - bytes) : size;
        if (!overlong_) {
            const size_t room = LINE_MAX - pending_.size();
            overlong_ = take > room;
            pending_.append(bytes, overlong_ ? room : take);
        }
        if (!end) return;
        emit();
        bytes = end + 1;
        size -= take + 1;
    }
}

void ListingSplitter::finish() {
    if (!pending_.empty()) emit();
}

}  // namespace sextant
