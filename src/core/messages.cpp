// Dispatch of message boxes to the installed sink.
#include "core/messages.h"

#include <atomic>
#include <cstdio>

namespace sextant {

namespace {

// Routes message boxes through one atomic sink pointer that starts at a built-in sink printing to
// standard error; it is never null, so UI_MESSAGE needs no check.
class StderrSink : public MessageSink {
public:
    int show(const std::string& caption, const std::string& text, unsigned flags) override {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        // With nobody to ask, a box whose low four bits are not 0 is answered No.
        return (flags & 0xF) == SX_MB_OK ? SX_IDOK : SX_IDNO;
    }
};

StderrSink default_sink;
std::atomic<MessageSink*> current_sink{&default_sink};

}  // namespace

void UI_SET_MESSAGE_SINK(MessageSink* sink) { current_sink = sink ? sink : &default_sink; }

MessageSink& UI_MESSAGE_SINK() { return *current_sink.load(); }

int UI_MESSAGE(const std::string& caption, const std::string& text, unsigned flags) {
    return UI_MESSAGE_SINK().show(caption.empty() ? " " : caption, text, flags);
}

bool UI_QUESTION(const std::string& caption, const std::string& text, unsigned flags) {
    // Replacing just the button bits keeps the icon: 0x20 becomes 0x24.
    return UI_MESSAGE(caption, text, (flags & ~0xFu) | SX_MB_YESNO) == SX_IDYES;
}

}  // namespace sextant
