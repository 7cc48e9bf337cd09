// The message sink of the windowed program: real message boxes owned by the active window.
#pragma once

#include "ui/messages.h"

namespace sextant {

class MessageBoxSink : public MessageSink {
public:
    int show(const std::string& caption, const std::string& text, unsigned flags) override;
};

}  // namespace sextant
