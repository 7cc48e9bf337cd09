// Array tracking: one array bound to up to five index variables of the program, one per
// dimension, so that its line shows the element they point at; the labels of the menu items that
// say what is bound. Window thread for the commands; the cancelling at an instance's end runs
// where the instance ends (the debug thread), under the engine's lock.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace sextant {

struct TTRCKARR {
    uint8_t TYP = 0;      // type of the index variable
    uint32_t MEMADR = 0;  // its address; 0 = this dimension is not tracked
    uint32_t IV = 0;      // its VRR index
    int32_t IDX = 0;      // entry 0 only: the VRR index of the tracked array, 0 when none
};
extern std::array<TTRCKARR, 5> TRCKARR;

// The commands of the "Array tracking" submenu.
constexpr int32_t CMD_TRACK_INDEX = 1500;  // 1500..1504: the index variable of dimension 1..5
constexpr int32_t CMD_TRACK_ARRAY = 1510;
constexpr int32_t CMD_TRACK_RESET = 1511;

// Where the labels of those items go: the menus, installed by the window layer.
class TrackingLabels {
public:
    virtual ~TrackingLabels() = default;
    virtual void relabel(int32_t id, const std::string& text) = 0;
};
void ARRAY_TRACKING_SET_LABELS(TrackingLabels* labels);

// The command `id` on VARFIND, which the caller filled from the variable tree.
void ARRAY_TRACKING_SELECTED(int32_t id);
// Cancels all tracking and gives the items their first labels.
void ARRAY_TRACKING_REMOVE();
// The running variables VRR(first..first+count-1) go with their instance: tracking that uses one
// of them is cancelled, and the indexes of the records above follow their move.
void ARRAY_TRACKING_PROC_END(int32_t first, int32_t count);

}  // namespace sextant
