// A player's per-tick traffic: movement commands in, and out the client
// frames that snapshots delta against, the queued sounds and forced view
// angles that ride with each snapshot.
#include "sv_client.h"

#include "framesnapshot.h"
#include "server.h"
#include "sv_cvars.h"

#include "host/engine.h"
#include "host/host_cvars.h"
#include "host/sys.h"
#include "net/netmessages_clc.h"
#include "net/netmessages_svc.h"
#include "ui/enginemgui.h"
#include "gvtv/gvtv_cvars.h"
#include "gvtv/gvtvserver.h"

#include "basis0/dbg.h"
#include "basis1/bitbuf.h"
#include "edict.h"
#include "iservergamedll.h"
#include "playerstate.h"

#include <algorithm>

extern ConVar sv_multiplayer_sounds;

namespace {

constexpr int kSoundMessageBufferSize = 96000;
constexpr int kMinClientFrames = 128;
// What the relay's frames carry at most: sounds and temporary entities in
// single player or with "tv_transmitall", else temporary entities.
constexpr int kRelayMaxEvents = 255;
constexpr int kRelayMaxTempEntsInView = 64;

bool IsPaused(const CBaseServer &server) {
  if (server.IsPaused())
    return true;
  return !server.IsMultiplayer() && EngineMGui() && EngineMGui()->IsConsoleVisible();
}

} // namespace

bool CGameClient::ProcessMove(CLC_Move *msg) {
  // At most one movement message per player and server tick reaches the game.
  if (!IsActive() || m_LastMovementTick == m_Server->GetTick())
    return true;
  m_LastMovementTick = m_Server->GetTick();

  const CBaseClient *pOwner = m_bSplitScreenUser && m_pSplitScreenOwner ? m_pSplitScreenOwner : this;
  INetChannel *pChannel = pOwner->GetNetChannel();
  const int nDropped = pChannel ? pChannel->GetDropNumber() : 0;
  const bool bIgnore = m_Server->GetState() < ss_active;
  const bool bPaused = IsPaused(*m_Server);

  g_ServerGlobals.curtime = m_Server->GetTime();
  g_ServerGlobals.frametime = m_Server->GetTickInterval();

  if (!serverGameClients || !m_pEdict)
    return true;
  serverGameClients->ProcessUsercmds(m_pEdict, &msg->m_DataIn, msg->m_nNewCommands,
                                     msg->m_nNewCommands + msg->m_nBackupCommands, nDropped, bIgnore, bPaused);
  if (msg->m_DataIn.IsOverflowed()) {
    Disconnect("ProcessUsercmds:  Overflowed reading usercmd data (check sending and receiving code for "
               "mismatches)!\n");
    return false;
  }
  if (msg->m_DataIn.GetNumBitsLeft() != 0) { // the payload reader ends with the message's data
    Disconnect("ProcessUsercmds:  Incorrect reading frame (check sending and receiving code for mismatches)!\n");
    return false;
  }
  return true;
}

bool CGameClient::UpdateAcknowledgedFramecount(int nTick) {
  // Frames go only once the acknowledgement is taken: one ignored while a
  // full update is awaited must not take the awaited frame with it.
  const int nPreviousTick = m_nDeltaTick;
  if (!CBaseClient::UpdateAcknowledgedFramecount(nTick))
    return false;
  if (m_nDeltaTick == nTick && nTick != nPreviousTick) {
    int nRemoveTick = nTick;
    if (sv_maxreplay.GetFloat() > 0.0f)
      nRemoveTick -= int(sv_maxreplay.GetFloat() / m_Server->GetTickInterval());
    if (nRemoveTick > 0)
      DeleteClientFrames(nRemoveTick);
  }
  return true;
}

bool CGameClient::ShouldSendMessages() {
  if (m_bIsGVTV) {
    // The relay takes a frame every 1 / "tv_snapshotrate" seconds.
    if (!g_pRelayServer)
      return false;
    const float flInterval = m_Server->GetTickInterval() * tv_snapshotrate.GetFloat();
    const int nStep = flInterval > 0.0f ? int(1.0f / flInterval) : 0;
    return m_Server->GetTick() >= g_pRelayServer->GetLastTick() + nStep;
  }
  if (m_bFakePlayer && !m_bSplitScreenUser && !sv_stressbots.GetBool())
    return false;
  return CBaseClient::ShouldSendMessages();
}

CClientFrame *CGameClient::GetDeltaFrame(int nTick) { return GetClientFrame(nTick, true); }

void CGameClient::SetupPackInfo(CFrameSnapshot *pSnapshot) {
  CClientFrame *pFrame = AllocateFrame();
  if (!pFrame) {
    m_pCurrentFrame = nullptr;
    return;
  }
  pFrame->m_nTickCount = pSnapshot ? pSnapshot->m_iTick : m_Server->GetTick();
  pFrame->SetSnapshot(pSnapshot);
  if (m_bIsGVTV && !pFrame->m_pRelayAlwaysBits)
    pFrame->m_pRelayAlwaysBits = new CEntityTransmitBits;
  m_pCurrentFrame = pFrame;

  // Keep enough frames to delta against while the client catches up.
  const float flTickInterval = std::max(m_Server->GetTickInterval(), 0.001f);
  int nMaxFrames = std::max(sv_maxclientframes.GetInt(), kMinClientFrames);
  if (m_fActivationTime >= 0.0f &&
      float(Engine_Time()) - m_fActivationTime < sv_extra_client_connect_time.GetFloat())
    nMaxFrames = std::max(nMaxFrames, int(sv_extra_client_connect_time.GetFloat() / flTickInterval));
  if (sv_maxreplay.GetFloat() > 0.0f)
    nMaxFrames = std::max(nMaxFrames, int(sv_maxreplay.GetFloat() / flTickInterval));

  if (AddClientFrame(pFrame) > nMaxFrames)
    DropOldestFrame();
}

CClientFrame *CGameClient::GetSendFrame() { return m_pCurrentFrame; }

void CGameClient::SendSnapshot(CClientFrame *pFrame) {
  if (m_bIsGVTV && g_pRelayServer) {
    SendRelaySnapshot(pFrame);
    return;
  }
  SendFixAngle();
  CBaseClient::SendSnapshot(pFrame);
}

void CGameClient::SendRelaySnapshot(CClientFrame *pFrame) {
  CGVTVServer *pRelay = g_pRelayServer;
  if (m_Server->m_pStringTables)
    m_Server->m_pStringTables->DirectUpdate(GetMaxAckTickCount());
  WriteGameSounds(*pRelay->GetBuffer(GVTV_BUF_SOUNDS),
                  m_Server->IsMultiplayer() ? sv_multiplayer_sounds.GetInt() : kRelayMaxEvents);
  CFrameSnapshot *pSnapshot = pFrame->m_pFrameSnapshot;
  m_Server->WriteTempEntities(this, pSnapshot, m_pLastSnapshot, *pRelay->GetBuffer(GVTV_BUF_TEMPENTS),
                              tv_transmitall.GetBool() ? kRelayMaxEvents : kRelayMaxTempEntsInView);
  pRelay->AddNewFrame(pFrame);
  if (pSnapshot)
    pSnapshot->AddReference();
  if (m_pLastSnapshot)
    m_pLastSnapshot->ReleaseReference();
  m_pLastSnapshot = pSnapshot;
  UpdateAcknowledgedFramecount(pFrame->m_nTickCount);
}

void CGameClient::SendFixAngle() {
  if (m_bFakePlayer && !m_bSplitScreenUser)
    return;
  CPlayerState *pState = serverGameClients && m_pEdict ? serverGameClients->GetPlayerState(m_pEdict) : nullptr;
  if (!pState)
    return;
  if (pState->fixangle == FIXANGLE_RELATIVE) {
    SVC_FixAngle fix;
    fix.m_bRelative = true;
    fix.m_Angle = pState->anglechange;
    SendNetMsg(fix);
    pState->anglechange.Init();
    pState->fixangle = FIXANGLE_NONE;
  } else if (pState->fixangle == FIXANGLE_ABSOLUTE) {
    SVC_FixAngle fix;
    fix.m_bRelative = false;
    fix.m_Angle = pState->v_angle;
    SendNetMsg(fix);
    pState->fixangle = FIXANGLE_NONE;
  }
}

int CGameClient::FillSoundsMessage(SVC_Sounds &msg, int nMaxSounds) {
  const int nSounds = std::min(m_Sounds.Count(), std::max(nMaxSounds, 0));
  if (nSounds <= 0)
    return 0;
  msg.m_bReliableSound = false;
  msg.m_nNumSounds = nSounds;
  const float flMessageTime = m_Server->GetTime();
  SoundInfo_t base;
  for (int i = 0; i < nSounds; ++i) {
    SoundInfo_t sound = m_Sounds[i];
    sound.WriteDelta(base, msg.m_DataOut, flMessageTime);
    base = sound;
  }

  int nDropped = 0;
  if (sv_sound_discardextraunreliable.GetBool()) {
    nDropped = m_Sounds.Count() - nSounds;
    m_Sounds.RemoveAll();
  } else {
    m_Sounds.RemoveMultiple(0, nSounds);
    if (m_Sounds.Count() > nMaxSounds) {
      nDropped = m_Sounds.Count() - nMaxSounds;
      m_Sounds.RemoveMultiple(0, nDropped);
    }
  }
  if (nDropped > 0)
    DevMsg(2, "Warning! Dropped %i unreliable sounds for client %s.\n", nDropped, m_Name);
  return nSounds;
}

void CGameClient::WriteGameSounds(bf_write &buf, int nMaxSounds) {
  if (m_Sounds.Count() <= 0)
    return;
  // One buffer per sending thread: snapshots of several players may be
  // built at once, and none allocates.
  thread_local unsigned char s_SoundData[kSoundMessageBufferSize];
  SVC_Sounds msg;
  msg.m_DataOut.StartWriting(s_SoundData, kSoundMessageBufferSize);
  const int nSounds = FillSoundsMessage(msg, nMaxSounds);
  if (nSounds > 0)
    msg.WriteToBuffer(buf);
  if (IsNetspikeTracing())
    TraceNetspikeBits(buf, "Sounds [count=%d]", nSounds);
}
