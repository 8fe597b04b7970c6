// The demo loop: up to 32 demo names played in turn. Main thread.
#pragma once

class CCommand;

constexpr int MAX_DEMOS = 32;
constexpr int MAX_DEMONAME = 32;

int CL_DemoCount();              // entries up to the first empty one
const char *CL_DemoName(int i);  // "" beyond the list
void CL_ListDemoLoop();
void Host_StartDemos_f(const CCommand &args);
void Host_DemoList_f(const CCommand &args);
