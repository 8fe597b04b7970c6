// The demo loop's list: startdemos fills it, demolist prints it. Starting
// playback comes with the demo player.
#include "host_demoloop.h"

#include "basis0/dbg.h"
#include "basis1/ccommand.h"
#include "basis1/strtools.h"

namespace {
char s_DemoNames[MAX_DEMOS][MAX_DEMONAME] = {};
int s_nDemoNum = -1;
} // namespace

int CL_DemoCount() {
  int n = 0;
  while (n < MAX_DEMOS && s_DemoNames[n][0])
    ++n;
  return n;
}

const char *CL_DemoName(int i) { return (i >= 0 && i < MAX_DEMOS) ? s_DemoNames[i] : ""; }

void CL_ListDemoLoop() {
  const int nCount = CL_DemoCount();
  if (nCount == 0) {
    DevMsg("No demos in list, use startdemos <demoname> <demoname2> to specify\n");
    return;
  }
  const int nCurrent = (s_nDemoNum >= 0 && s_nDemoNum < nCount) ? s_nDemoNum : 0;
  for (int i = 0; i < nCount; ++i)
    DevMsg("%3s % 2i : %20s\n", i == nCurrent ? "-->" : "   ", i, s_DemoNames[i]);
}

void Host_StartDemos_f(const CCommand &args) {
  int n = args.ArgC() - 1;
  if (n > MAX_DEMOS) {
    Msg("Max %i demos in demoloop\n", MAX_DEMOS);
    n = MAX_DEMOS;
  }
  Msg("%i demo(s) in loop\n", n);
  for (int i = 0; i < MAX_DEMOS; ++i)
    Q_strncpy(s_DemoNames[i], i < n ? args[i + 1] : "", MAX_DEMONAME);
  s_nDemoNum = 0;
  CL_ListDemoLoop();
}

void Host_DemoList_f(const CCommand &) { CL_ListDemoLoop(); }
