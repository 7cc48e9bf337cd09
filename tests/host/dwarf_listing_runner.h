// An objdump runner for host tests: it hands out the listings captured from the real objdump.exe
// on the DWARF fixtures (tests/dwarf/, see tools/capture-dwarf-listings), with the checkout's own
// folder put back in place of %SOURCE_DIR%, optionally cut after a number of lines.
#pragma once

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "debuginfo/objdump_tool.h"

namespace sextant::testing {

class ListingRunner : public ObjdumpRunner {
public:
    std::vector<std::string> runs;              // "option image" of each run
    std::map<std::string, size_t> cut_after;    // option -> lines handed out before the end
    std::map<std::string, ObjdumpRun> outcome;  // option -> what the run reports
    std::map<std::string, std::string> text;    // option -> a listing given here instead

    std::string folder() const override { return "C:\\sextant"; }
    bool available() const override { return true; }

    ObjdumpRun run(const std::string& options, const std::string& image, const ListingLine& line) override {
        runs.push_back(options + " " + image);
        const std::string kind = options == "--dwarf=info" ? "info" : "lines";
        // tests/dwarf/<the image's name>.info.txt and .lines.txt
        std::string base = image.substr(image.find_last_of("\\/") + 1);
        base = base.substr(0, base.rfind('.'));
        std::ifstream file(std::string(SEXTANT_SOURCE_DIR) + "/tests/dwarf/" + base + "." + kind + ".txt");
        std::istringstream given(text.count(options) ? text.at(options) : std::string());
        std::istream& in = text.count(options) ? static_cast<std::istream&>(given) : file;
        std::string one;
        const auto cut = cut_after.find(options);
        for (size_t n = 0; std::getline(in, one); ++n) {
            if (cut != cut_after.end() && n >= cut->second) break;
            line(local(one));
        }
        const auto o = outcome.find(options);
        return o == outcome.end() ? ObjdumpRun{} : o->second;
    }

    // The fixture folder as the debuggee's records name it under Wine.
    static std::string source_dir() { return "Z:" + std::string(SEXTANT_SOURCE_DIR); }

private:
    static std::string local(std::string text) {
        const std::pair<std::string, std::string> marks[] = {{"%SOURCE_DIR%", source_dir()},
                                                             {"%SOURCE_ROOT%", SEXTANT_SOURCE_DIR}};
        for (const auto& [mark, with] : marks)
            for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + with.size()))
                text.replace(at, mark.size(), with);
        return text;
    }
};

}  // namespace sextant::testing
