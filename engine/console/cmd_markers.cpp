// Execution markers: commands with a random code that open and close the
// server and client fences around text from restricted origins. A marker
// typed by a user cannot know an outstanding code, so it changes nothing.
#include "basis0/dbg.h"
#include "basis1/ccommand.h"
#include "basis1/strtools.h"
#include "basis1/utlvector.h"
#include "cmd.h"
#include "cmd_local.h"
#include "mstdlib/random.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char *kMarkerToken = "[$&*,`]";
constexpr int kMaxOutstandingCodes = 2048;

CUtlVector<int> g_OutstandingCodes;
int g_nServerFenceDepth = 0;
int g_nClientFenceDepth = 0;
int g_nInvalidMarkers = 0;

} // namespace

int Cmd_ServerFenceDepth() { return g_nServerFenceDepth; }
int Cmd_ClientFenceDepth() { return g_nClientFenceDepth; }
int Cmd_InvalidMarkerCount() { return g_nInvalidMarkers; }

void Cbuf_AddExecutionMarker(int nSlot, char cLetter) {
  CCmdLockGuard lock;
  const int nCode = RandomInt(0, 0x40000000);
  if (g_OutstandingCodes.Count() >= kMaxOutstandingCodes)
    g_OutstandingCodes.Remove(0);
  g_OutstandingCodes.AddToTail(nCode);
  char text[64];
  snprintf(text, sizeof(text), ";%s %c %d;", kMarkerToken, cLetter, nCode);
  Cbuf_AddText(nSlot, text);
}

void Cmd_HandleExecutionMarker(const CCommand &command) {
  if (command.ArgC() != 3) {
    Warning("WARNING: INVALID EXECUTION MARKER.\n");
    return;
  }
  CCmdLockGuard lock;
  // Only a whole decimal number can name an outstanding code.
  char *pEnd = nullptr;
  const long nCode = strtol(command[2], &pEnd, 10);
  const int nIndex = (pEnd && *pEnd == '\0' && *command[2]) ? g_OutstandingCodes.Find(int(nCode)) : -1;
  if (nIndex < 0 || long(int(nCode)) != nCode) {
    if (++g_nInvalidMarkers <= 2)
      Warning("Invalid execution marker code.\n");
    return;
  }
  g_OutstandingCodes.Remove(nIndex);
  switch (command[1][0] && !command[1][1] ? command[1][0] : 0) {
  case 'a':
    ++g_nServerFenceDepth;
    break;
  case 'b':
    if (g_nServerFenceDepth > 0) // a close without an open must not pre-open
      --g_nServerFenceDepth;
    break;
  case 'c':
    ++g_nClientFenceDepth;
    break;
  case 'd':
    if (g_nClientFenceDepth > 0)
      --g_nClientFenceDepth;
    break;
  default:
    break;
  }
}
