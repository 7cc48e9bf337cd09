// Message boxes for UI_MESSAGE. Any thread: a message box is safe from any thread.
#include "ui/message_box_win32.h"

#include <windows.h>

namespace sextant {

int MessageBoxSink::show(const std::string& caption, const std::string& text, unsigned flags) {
    return MessageBoxA(GetActiveWindow(), text.c_str(), caption.c_str(), flags);
}

}  // namespace sextant
