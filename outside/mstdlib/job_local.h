// mstdlib's private job helpers shared by the job and the pool.
#pragma once

#include "mstdlib/jobthread.h"

// A process-wide count of finished jobs, for waits on any of several jobs
// without an event per waiter.
void JobFinishedNotify();
uint64 JobFinishedGeneration();
// Waits until the count differs from seen or the time runs out (TT_INFINITE
// for no limit); false on timeout.
bool JobFinishedWait(uint64 seen, unsigned timeoutMs);
