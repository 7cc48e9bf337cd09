// The one place where message boxes and yes/no questions are shown. The window layer installs a
// sink that shows real boxes; tests and the symbol tool install one that records or prints.
// Any thread may call UI_MESSAGE: a message box is safe from any thread.
#pragma once

#include <string>

namespace sextant {

// Message-box flags and answers, with the values of the Windows interface.
constexpr unsigned SX_MB_OK = 0x0;
constexpr unsigned SX_MB_YESNO = 0x4;
constexpr unsigned SX_MB_YESNOCANCEL = 0x3;
constexpr unsigned SX_MB_ICONERROR = 0x10;
constexpr unsigned SX_MB_ICONQUESTION = 0x20;
constexpr unsigned SX_MB_ICONWARNING = 0x30;
constexpr unsigned SX_MB_ICONINFORMATION = 0x40;
constexpr unsigned SX_MB_SYSTEMMODAL = 0x1000;
constexpr unsigned SX_MB_TOPMOST = 0x40000;
constexpr int SX_IDOK = 1;
constexpr int SX_IDCANCEL = 2;
constexpr int SX_IDYES = 6;
constexpr int SX_IDNO = 7;

class MessageSink {
public:
    virtual ~MessageSink() = default;
    // Shows one box and returns the button pressed.
    virtual int show(const std::string& caption, const std::string& text, unsigned flags) = 0;
};

// Installs the sink used from now on; null restores the default, which writes to standard error
// and answers OK or No.
void UI_SET_MESSAGE_SINK(MessageSink* sink);
MessageSink& UI_MESSAGE_SINK();

int UI_MESSAGE(const std::string& caption, const std::string& text, unsigned flags = SX_MB_OK);
// A yes/no question: true when the answer is yes.
bool UI_QUESTION(const std::string& caption, const std::string& text, unsigned flags = SX_MB_ICONQUESTION);

}  // namespace sextant
