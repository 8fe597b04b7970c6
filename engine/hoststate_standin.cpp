// Stand-in for the host's start-up state.
#include "hoststate.h"

namespace {
bool s_bInitialized = false;
bool s_bDedicated = false;
} // namespace

bool Host_IsInitialized() { return s_bInitialized; }
bool Host_IsDedicated() { return s_bDedicated; }
void Host_SetStandInState(bool bInitialized, bool bDedicated) {
  s_bInitialized = bInitialized;
  s_bDedicated = bDedicated;
}
