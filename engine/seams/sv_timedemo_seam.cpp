// Stands in for the profiler's recording to a file: nothing is recorded.
#include "server/sv_timedemo.h"

void Profiler_StartRecording(const char *) {}
void Profiler_StopRecording() {}
