// Building and sending the user commands; prediction, the mouse sample and
// the interpolation amount the server hears.
#include "client/cl_commands.h"
#include "client/demo.h"

#include "client/cl_dll.h"
#include "client/cl_pred.h"
#include "client/cl_rates.h"
#include "client/client.h"
#include "client/splitscreen.h"
#include "host/host.h"
#include "host/host_cvars.h"
#include "host/host_frame.h"
#include "host/host_framestats.h"
#include "host/host_systems.h"
#include "net/net.h"
#include "net/netmessages_clc.h"
#include "net/netmessages_net.h"

#include "basis1/bitbuf.h"
#include "iprediction.h"
#include "inetchannel.h"

#include <algorithm>

namespace {

// The user commands of one CLC_Move are written into this much space.
constexpr int kMoveDataBytes = 4000;

bool PlayingDemo() { return HostSystems().DemoIsPlayingBack(); }

} // namespace

void CL_SendCommandPacket() {
  CClientState &base = GetBaseLocalClient();
  const int nNewCommands = std::clamp(base.m_nUnsentCommands + 1, 0, CL_MAX_NEW_COMMANDS);
  const int nLast = base.m_nLastSentCommand + base.m_nUnsentCommands + 1;
  const int nFirst = nLast - nNewCommands - CL_BACKUP_COMMANDS + 1;
  FOR_EACH_VALID_SPLITSCREEN_PLAYER(slot) {
    ACTIVE_SPLITSCREEN_PLAYER_GUARD(slot);
    CClientState &client = GetLocalClient(slot);
    if (client.m_nSignonState == SIGNONSTATE_NONE || !g_ClientDLL)
      continue;
    unsigned char data[kMoveDataBytes];
    CLC_Move move;
    move.m_DataOut.StartWriting(data, sizeof(data));
    move.m_nNewCommands = nNewCommands;
    move.m_nBackupCommands = CL_BACKUP_COMMANDS;
    bool bOK = true;
    int from = -1;
    for (int to = nFirst; to <= nLast && bOK; ++to) {
      const bool bIsNew = to >= nLast - nNewCommands + 1;
      bOK = g_ClientDLL->WriteUsercmdDeltaToBuffer(slot, &move.m_DataOut, from, to, bIsNew);
      from = to;
    }
    // A failed write drops this frame's commands; the datagram still goes.
    if (bOK && client.GetNetChannel())
      client.GetNetChannel()->SendNetMsg(move);
  }
}

void CL_BuildAndSendCommands(float flExtraSampleTime, bool bFinalTick) {
  CClientState &cl = GetBaseLocalClient();
  if (cl.m_nSignonState < SIGNONSTATE_CONNECTED || !Host_SingleStepAllowsTick())
    return;
  INetChannel *pChannel = cl.GetNetChannel();
  bool bSendPacket = true;
  if (PlayingDemo()) {
    // A relay's spectator builds commands for its view but sends none.
    if (!cl.m_bRelayServer)
      return;
    bSendPacket = false;
  }
  const double now = NET_GetTime();
  if (!(pChannel && pChannel->IsLoopback() && host_limitlocal.GetInt() == 0)) {
    if (cl.m_flNextCmdTime > now || (pChannel && !pChannel->CanPacket()) || !bFinalTick)
      bSendPacket = false;
  }
  const bool bFull = cl.m_nSignonState == SIGNONSTATE_FULL;
  if (bFull) {
    const int nextCommand = cl.m_nLastSentCommand + cl.m_nUnsentCommands + 1;
    FOR_EACH_VALID_SPLITSCREEN_PLAYER(slot) {
      ACTIVE_SPLITSCREEN_PLAYER_GUARD(slot);
      CClientState &client = GetLocalClient(slot);
      if (client.m_nSignonState == SIGNONSTATE_NONE || !g_ClientDLL)
        continue;
      g_ClientDLL->CreateMove(nextCommand, host_state.interval_per_tick - flExtraSampleTime, !client.IsPaused());
      demorecorder->RecordUserInput(nextCommand);
    }
    if (!bSendPacket) {
      if (pChannel)
        pChannel->SetChoked();
      ++cl.m_nUnsentCommands;
      return;
    }
    CL_SendCommandPacket();
  }
  if (!bSendPacket || !pChannel)
    return;
  if (pChannel->IsTimingOut() && !PlayingDemo() && bFull) {
    const float left = std::max(0.0f, pChannel->GetTimeoutSeconds() - pChannel->GetTimeSinceLastReceived());
    ConMsg("WARNING:  Connection Problem\nAuto-disconnect in %.1f seconds\n", left);
    cl.RequestCompleteUpdate("connection problem");
  }
  if (bFull) {
    NET_Tick tick(cl.m_nDeltaTick, host_frametime_unlimited, host_frametime_stddeviation);
    pChannel->SendNetMsg(tick);
  }
  cl.m_nLastSentCommand = pChannel->SendDatagram(nullptr);
  cl.m_nUnsentCommands = 0;
  if (bFull) {
    const float commandInterval = 1.0f / std::max(1.0f, cl_cmdrate->GetFloat());
    const double maxDelta = std::min<double>(host_state.interval_per_tick, commandInterval);
    const double delta = std::clamp(now - cl.m_flNextCmdTime, 0.0, maxDelta);
    cl.m_flNextCmdTime = now + commandInterval - delta;
  } else {
    cl.m_flNextCmdTime = now + 0.2;
  }
}

void CL_SampleExtraMouse(float flFrameTime) {
  if (!Host_SingleStepAllowsTick() || !g_ClientDLL)
    return;
  FOR_EACH_VALID_SPLITSCREEN_PLAYER(slot) {
    ACTIVE_SPLITSCREEN_PLAYER_GUARD(slot);
    CClientState &client = GetLocalClient(slot);
    if (client.m_nSignonState != SIGNONSTATE_FULL || (PlayingDemo() && !client.m_bRelayServer))
      continue;
    g_ClientDLL->ExtraMouseSample(flFrameTime, !client.IsPaused());
  }
}

void CL_UpdatePrediction() {
  CClientState &cl = GetBaseLocalClient();
  if (cl.m_nSignonState != SIGNONSTATE_FULL || cl.m_nDeltaTick < 0 || !g_pClientSidePrediction)
    return;
  // A demo skipping ahead comes with demo playback.
  g_pClientSidePrediction->Update(cl.m_nDeltaTick, cl.m_nDeltaTick > 0, cl.m_nServerAckedCommand,
                                  cl.m_nLastSentCommand + cl.m_nUnsentCommands);
}

void CL_UpdateInterpolationAmount() {
  CClientState &cl = GetBaseLocalClient();
  if (cl.m_nSignonState < SIGNONSTATE_CONNECTED || !cl.m_NetChannel)
    return;
  // The server lags its view of the client by whole ticks.
  const float flInterval = host_state.interval_per_tick;
  const float flInterp = float(int(ComputeInterpolationAmount() / flInterval + 0.5f)) * flInterval;
  float flAmount = 0.0f;
  if (flInterp > 0.001f)
    flAmount = std::clamp(cl.m_NetChannel->GetTimeSinceLastReceived() / flInterp, 0.0f, 3.0f);
  cl.m_NetChannel->SetInterpolationAmount(flAmount);
}
