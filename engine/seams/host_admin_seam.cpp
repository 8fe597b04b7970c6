// The client's sound fade until the client's audio exists: nothing fades;
// the request is only recorded.
#include "host/host_admin.h"

SoundFadeStandIn_t g_SoundFadeStandIn;

void CL_StartSoundFade(float flPercent, float flHoldTime, float flFadeOutTime, float flFadeInTime) {
  ++g_SoundFadeStandIn.nCalls;
  g_SoundFadeStandIn.flPercent = flPercent;
  g_SoundFadeStandIn.flHold = flHoldTime;
  g_SoundFadeStandIn.flOut = flFadeOutTime;
  g_SoundFadeStandIn.flIn = flFadeInTime;
}
