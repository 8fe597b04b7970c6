// The start-up step tracker: every start-up step of the engine is announced
// with the name of its matching shutdown step, and every shutdown step is
// announced as it runs. For now both only write the step's text to the
// timestamped start-up log; the bookkeeping of unmatched steps comes later.
#pragma once

void TraceInit(const char *pInitName, const char *pShutdownName, int nRow);
void TraceShutdown(const char *pShutdownName, int nRow);
