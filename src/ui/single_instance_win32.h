// The mark of a running Sextant: a named semaphore that a second instance finds. Window thread, at
// start-up.
#pragma once

namespace sextant {

// Creates the semaphore "Sextant" (kept until the process ends). When it already existed, asks
// whether to go on; false means the program should end (exit code 1).
bool SINGLE_INSTANCE();

}  // namespace sextant
