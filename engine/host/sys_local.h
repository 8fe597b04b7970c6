// The system layer's pieces shared between its own files and its tests.
#pragma once

class ILoggingListener;

// The console logging listener Sys_Init registers.
ILoggingListener *Sys_GetConsoleLoggingListener();

// The crash-dump spew ring: the last "sys_minidumpspewlines" logged lines,
// each "%d(%f):  %s" (running number, time, text). Any thread may append.
void Sys_AddSpewLine(const char *pText);
int Sys_SpewLineCount();
// The line at an index counted from the oldest; null when out of range.
const char *Sys_SpewLine(int nIndex);
void Sys_ClearSpewLines();

void Sys_ClearModInfo();
