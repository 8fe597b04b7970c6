// Time demos: the results line printed and appended to the comma-separated
// results file at the end of a time demo, and the commands that start one.
// Main thread only.
#pragma once

// The driver text of a results file name: the first of "nvidia" and "ati"
// (searched in that order, any case) removed with one following space,
// then every character other than a letter or digit made '_'.
void CL_TimeDemoDriverText(const char *pDriver, char *pOut, int nOutSize);
// "<folder>\\QuarnBench_<driver text>_<machine>.csv"; the folder is the
// -benchmark_path option (one trailing slash dropped, slashes made
// backslashes) or ".".
void CL_TimeDemoResultsFileName(const char *pBenchmarkPath, const char *pDriver, const char *pMachine,
                                char *pOut, int nOutSize);
// Prints the result and appends it to the results file. The measuring
// start frame and time come from the player; before the measurement began
// (start frame -1) nothing is measured and only a note is printed.
void CL_WriteTimeDemoResults(const char *pDemoName, int nStartFrame, double flStartTime,
                             float flVariabilitySum);
// The label of the next results line: the optional second word of
// "timedemo", or "UNKNOWN".
void CL_SetTimeDemoLabel(const char *pLabel);
