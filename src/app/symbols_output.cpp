// The stops of a stepped run written out (see symbols_output.h). Main thread.
#include "app/symbols_output.h"

#include <sstream>
#include <string>

#include "debuginfo/tables_json.h"

namespace sextant {

void STEPS_TEXT(std::ostream& out, const std::vector<TSTEPSTOP>& stops) {
    // Tabs between the fields: file and procedure names may hold blanks.
    out << "Steps (" << stops.size() << ")\n";
    for (size_t k = 0; k < stops.size(); ++k) {
        const TSTEPSTOP& s = stops[k];
        out << "  " << k + 1 << "\t" << s.src << "\t" << s.line << "\t" << s.proc << "\t" << s.thread << "\n";
    }
}

void TABLES_JSON_WITH_STEPS(std::ostream& out, const std::vector<TSTEPSTOP>& stops) {
    std::ostringstream tables;
    TABLES_JSON(tables);
    std::string json = tables.str();
    // The object closes with "}" and a line end: the steps go before that brace.
    const size_t close = json.find_last_of('}');
    if (close == std::string::npos) return;
    json.resize(close);
    json += ",\"steps\":[";
    for (size_t k = 0; k < stops.size(); ++k) {
        const TSTEPSTOP& s = stops[k];
        if (k) json += ',';
        json += "{\"src\":" + JSON_STRING(s.src) + ",\"line\":" + std::to_string(s.line) +
                ",\"proc\":" + JSON_STRING(s.proc) + ",\"thread\":" + std::to_string(s.thread) + "}";
    }
    out << json << "]}\n";
}

}  // namespace sextant
