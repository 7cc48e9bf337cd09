// The message sink of the windowed program: real message boxes, modal to the window that is
// active on the window thread (the main window, or a dialog of Sextant's open over it).
#pragma once

#include "core/messages.h"

namespace sextant {

class MessageBoxSink : public MessageSink {
public:
    // Any thread. A box asked for by another thread (the debug thread, the loaders) is shown by
    // the window thread on its behalf, the caller waiting for the answer: its owner is disabled
    // while it is open, so no command can run under it. With no main window (not made yet, or
    // destroyed at the end) the box is shown by the calling thread, owned by nothing.
    int show(const std::string& caption, const std::string& text, unsigned flags) override;
};

}  // namespace sextant
