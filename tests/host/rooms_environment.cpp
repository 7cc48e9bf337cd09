// Every host test runs with the rooms connected as the programs connect them: the links the lower
// rooms call and the reset before a debuggee. A test that installs a recording link of its own puts
// these back when it ends.
#include <gtest/gtest.h>

#include "app/rooms.h"

namespace sextant {
namespace {

class RoomsConnected : public ::testing::Environment {
public:
    void SetUp() override { ROOMS_CONNECT(); }
};

::testing::Environment* const rooms = ::testing::AddGlobalTestEnvironment(new RoomsConnected);

}  // namespace
}  // namespace sextant
