// Reads a plan file on a thread of its own while the calling thread (the
// window's) waits in a nested event loop, so that it keeps painting and
// answering. Whatever the read asks (questions, a picture in place of a
// missing one, pictures for the picture cache) is passed to this thread,
// answered here and handed back, since dialogs and the cache belong here.
#pragma once

#include "session/PlanSession.h"

namespace krvvu {

// Runs `read` on another thread with services that pass each call on to
// `here` on this thread; returns once it is done. A failure the read throws
// is thrown again here. Needs a running QCoreApplication.
void ReadOnAnotherThread(const ReadAnswering& here, const PlanRead& read);

}  // namespace krvvu
