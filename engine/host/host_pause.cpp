// Pausing the local server ("pause", "setpause", "unpause"), the client's
// sound fade ("soundfade") and split-screen joins ("ss_connect",
// "ss_disconnect").
#include "host_admin.h"

#include "basis0/dbg.h"
#include "basis0/icommandline.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "client/client.h"
#include "console/cmd.h"
#include "host.h"
#include "host_systems.h"
#include "server/server.h"

#include <algorithm>
#include <cstdlib>

namespace {

// This engine runs one split-screen slot: no slot above 0 can join.
constexpr int kSplitScreenSlots = 1;

// False when the command must not run here: a player without pause
// permission, or a local console whose command goes to the server.
bool ReachesServer(const CCommand &args) {
  if (!Host_IsDedicatedServer() && !GetBaseLocalClient().m_bPausePermission)
    return false;
  if (Cmd_Source() != src_client) {
    Cmd_ForwardToServer(args);
    return false;
  }
  return Host_RequestingClient() != nullptr;
}

bool HasNoMessageArgument(const CCommand &args) {
  for (int i = 1; i < args.ArgC(); ++i)
    if (!Q_stricmp(args[i], "nomsg"))
      return true;
  return false;
}

void Host_TogglePause_f(const CCommand &args) {
  if (!ReachesServer(args) || !sv.IsPausable())
    return;
  sv.SetPaused(!sv.IsPaused());
  sv.BroadcastPrintf("%s %s the game\n", Host_CommandIssuerName(), sv.IsPaused() ? "paused" : "unpaused");
}

void SetPause(const CCommand &args, bool bPaused) {
  if (!ReachesServer(args))
    return;
  sv.SetPaused(bPaused);
  if (!HasNoMessageArgument(args))
    sv.BroadcastPrintf(bPaused ? "%s paused the game\n" : "%s unpaused the game\n", Host_CommandIssuerName());
}

void Host_SetPause_f(const CCommand &args) { SetPause(args, true); }
void Host_Unpause_f(const CCommand &args) { SetPause(args, false); }

void Host_SoundFade_f(const CCommand &args) {
  if (args.ArgC() != 3 && args.ArgC() != 5) {
    ConMsg("soundfade <percent> <hold> [<out> <int>]\n");
    return;
  }
  const float flPercent = std::clamp(float(atof(args[1])), 0.0f, 100.0f);
  const float flHold = std::max(float(atof(args[2])), 0.0f);
  float flOut = 0.0f;
  float flIn = 0.0f;
  if (args.ArgC() == 5) {
    flOut = std::max(float(atof(args[3])), 0.0f);
    flIn = std::max(float(atof(args[4])), 0.0f);
  }
  HostSystems().ClientStartSoundFade(flPercent, flHold, flOut, flIn);
}

// With a single slot there is never a slot above 0 to join.
void Host_SplitScreenConnect_f(const CCommand &) {
  if (Cmd_Source() == src_client)
    return;
  static_assert(kSplitScreenSlots == 1, "joining a free slot needs the split-screen client states");
  if (CommandLine()->FindParm("-tools"))
    ConMsg("Can't ss_connect, split screen not supported when running -tools mode.\n");
  else
    ConMsg("Can't ss_connect, game does not support split screen.\n");
}

// From a client: that connection removes its split-screen player. Locally:
// with a single slot no split-screen user is ever active.
void Host_SplitScreenDisconnect_f(const CCommand &args) {
  if (Cmd_Source() == src_client) {
    if (CBaseClient *pClient = Host_RequestingClient())
      pClient->SplitScreenDisconnect(args);
    return;
  }
  if (args.ArgC() > 1) {
    ConMsg("Can't ss_disconnect, slot %d not active\n", atoi(args[1]));
    return;
  }
  ConMsg("Can't ss_disconnect, no split screen users active\n");
}

ConCommand pause("pause", Host_TogglePause_f, "Toggle the server pause state.");
ConCommand setpause("setpause", Host_SetPause_f, "Set the pause state of the server.");
ConCommand unpause("unpause", Host_Unpause_f, "Unpause the game.");
ConCommand soundfade("soundfade", Host_SoundFade_f, "Fade client volume.", FCVAR_SERVER_CAN_EXECUTE);
ConCommand
    ss_connect("ss_connect", Host_SplitScreenConnect_f,
               "If connected with available split screen slots, connects a split screen player to this "
               "machine.",
               FCVAR_NOCONSOLE);
ConCommand ss_disconnect("ss_disconnect", Host_SplitScreenDisconnect_f,
                         "If connected with available split screen slots, connects a split screen player to "
                         "this machine.",
                         FCVAR_NOCONSOLE);

} // namespace
