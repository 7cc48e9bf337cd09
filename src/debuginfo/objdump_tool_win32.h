// The Win32 runner of objdump.exe: a hidden child process whose standard output and standard
// error go into one pipe, read without ever blocking, ended after a time limit.
#pragma once

#include "debuginfo/objdump_tool.h"

namespace sextant {

class ObjdumpWin32 : public ObjdumpRunner {
public:
    // `tool`: objdump.exe's full path (UTF-8), by default the one in Sextant's own folder.
    explicit ObjdumpWin32(std::string tool = {}, uint32_t seconds = 120);

    std::string folder() const override;
    bool available() const override;
    ObjdumpRun run(const std::string& options, const std::string& image, const ListingLine& line) override;

private:
    std::string tool_;
    uint32_t seconds_;
};

// The runner of Sextant's own objdump.exe, installed by the program's entries.
ObjdumpWin32& OBJDUMP_WIN32();

}  // namespace sextant
