// The stops that "Next step" makes through gccflow.exe, from main's first statement to its last
// line, read from gccflow.bas: shared by the engine's test and the symbol tool's.
#pragma once

#include <cstdint>
#include <vector>

namespace sextant::test::gccflow {

struct Stop {
    int32_t nu;
    const char* proc;  // the innermost running procedure
};

// The stops of one call of Classify(v), from its .bas: Case 1 holds v = 1, Case 2, 3 the others.
inline std::vector<Stop> ClassifyStops(int v) {
    std::vector<Stop> stops = {{23, "CLASSIFY"}, {24, "CLASSIFY"}, {25, "CLASSIFY"}};
    if (v == 1) {
        // r = 10, the jump out of the case (on the next Case line), r <= 15: Else.
        for (int32_t nu : {26, 27, 32, 35}) stops.push_back({nu, "CLASSIFY"});
    } else {
        // Case 2, 3's test, r = 20, the jump out at Case Else, r > 15: Then, the jump past Else.
        for (int32_t nu : {27, 28, 29, 32, 33, 34}) stops.push_back({nu, "CLASSIFY"});
    }
    stops.push_back({37, "CLASSIFY"});
    stops.push_back({38, "CLASSIFY"});
    return stops;
}

// Every stop of "Next step" from main's first line to the end, from the .bas.
inline std::vector<Stop> ExpectedStops() {
    std::vector<Stop> stops = {{41, "main"}, {42, "main"}, {15, "ADDUP"}, {16, "ADDUP"}};
    for (int i = 1; i <= 3; ++i) {
        stops.push_back({17, "ADDUP"});
        stops.push_back({18, "ADDUP"});
        for (int32_t nu : {9, 10, 11, 12}) stops.push_back({nu, "TRIPLE"});
        stops.push_back({19, "ADDUP"});
    }
    stops.push_back({20, "ADDUP"});
    for (int k = 1; k <= 3; ++k) {
        for (int32_t nu : {43, 44, 45}) stops.push_back({nu, "main"});
        for (const Stop& s : ClassifyStops(k)) stops.push_back(s);
        stops.push_back({46, "main"});
    }
    stops.push_back({43, "main"});
    stops.push_back({47, "main"});
    return stops;
}

}  // namespace sextant::test::gccflow
