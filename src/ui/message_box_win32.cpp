// Message boxes for UI_MESSAGE. Any thread: a message box is safe from any thread.
#include "ui/message_box_win32.h"

#include <windows.h>

#include "engine/wide_text_win32.h"

namespace sextant {

int MessageBoxSink::show(const std::string& caption, const std::string& text, unsigned flags) {
    return MessageBoxW(GetActiveWindow(), TEXT_WIDE(text).c_str(), TEXT_WIDE(caption).c_str(), flags);
}

}  // namespace sextant
