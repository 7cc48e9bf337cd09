// The window thread's side of the engine's lock: acting for a holder that called into it, and
// serving sent messages while it waits. Window thread.
#pragma once

namespace sextant {

// Makes the calling thread the window thread of ENGINE_LOCK: while it serves a message sent by
// another thread (the debug thread, which then holds the lock and waits for the answer) it acts
// for that thread; while it waits for the lock it keeps serving sent messages.
void ENGINE_LOCK_WINDOW_THREAD();

}  // namespace sextant
