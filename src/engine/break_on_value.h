// The test of the break on value at each line the engine handles: whether the value watched
// reached its condition. The break on value lives above the engine; the program's top installs it
// before any debuggee starts. Debug thread, under the engine's lock, while the debuggee is stopped.
#pragma once

namespace sextant {

class BreakOnValue {
public:
    virtual ~BreakOnValue() = default;
    // True when a break on value is set and its condition holds now (BRKV_TEST); false when none
    // is set.
    virtual bool test() = 0;
};

void BRKV_LINK_SET(BreakOnValue* link);
// The installed test; a run without one ends here (LINK_MISSING).
BreakOnValue& BRKV_LINK();

}  // namespace sextant
