// The shutdown-function list: every start-up step of the engine is announced
// with the name of its matching shutdown step, and every shutdown step is
// announced as it runs. At process exit every start-up step whose shutdown
// step never ran is reported. Four rows; the engine uses row 0. Main thread.
#pragma once

constexpr int TRACE_ROWS = 4;

// Records the step (newest first) and writes its name to the timestamped log.
void TraceInit(const char *pInitName, const char *pShutdownName, int nRow);
// Marks the newest matching step of the row as shut down.
void TraceShutdown(const char *pShutdownName, int nRow);
// Reports "Missing shutdown function for %s : %s\n" for each outstanding
// step and frees the list; runs by itself at process exit.
void TraceReportAndClear();
