// The local client state's game messages: voice, sounds, view angles,
// decals, game events, user and entity messages, prefetches and paint.
// Every field comes from a server: indices are checked before they pick
// anything, payload copies are bounded by their buffers.
#include "client/cl_dll.h"
#include "client/cl_sounds.h"
#include "client/cdll_engine_int.h"
#include "client/client.h"

#include "audio/sound.h"
#include "audio/soundinfo.h"
#include "audio/voice.h"
#include "host/host.h"
#include "host/host_systems.h"
#include "net/netmessages_svc.h"
#include "networktables/gameeventmanager.h"
#include "render/paint.h"
#include "render/r_decal.h"

#include "basis0/dbg.h"
#include "basis1/bitbuf.h"
#include "basis1/convar.h"
#include "icliententitylist.h"
#include "iclientnetworkable.h"
#include "inetchannel.h"
#include "networkstringtabledefs.h"
#include "player_info.h"

#include <algorithm>
#include <cstring>
#include <vector>

ConVar voice_debugfeedback("voice_debugfeedback", "0");
ConVar cl_voice_filter("cl_voice_filter", "", 0, "Filter voice by name substring");

namespace {

constexpr int MAX_VOICE_PAYLOAD_BYTES = 4096;
constexpr int MAX_USER_MESSAGE_BYTES = 511;
constexpr int MAX_ENTITY_MESSAGE_BYTES = 255;

// Copies at most nMaxBytes of a payload; answers the bits copied.
int CopyPayload(const bf_read &payload, int nLengthBits, unsigned char *pOut, int nMaxBytes) {
  bf_read in = payload;
  const int nBits = std::clamp(std::min(nLengthBits, in.GetNumBitsLeft()), 0, nMaxBytes * 8);
  in.ReadBits(pOut, nBits);
  return nBits;
}

float NormalizedAngle(float flAngle) { return flAngle > 180.0f ? flAngle - 360.0f : flAngle; }

} // namespace

bool CClientState::ProcessVoiceInit(SVC_VoiceInit *msg) {
  const char *pCodec = msg->m_szVoiceCodec ? msg->m_szVoiceCodec : "";
  if (pCodec[0])
    Voice_Init(pCodec);
  else
    Voice_Deinit();
  return true;
}

bool CClientState::ProcessVoiceData(SVC_VoiceData *msg) {
  char data[MAX_VOICE_PAYLOAD_BYTES];
  const int nBytes = CopyPayload(msg->m_DataIn, msg->m_nLength, reinterpret_cast<unsigned char *>(data),
                                 MAX_VOICE_PAYLOAD_BYTES) / 8;
  const int nSender = msg->m_nFromClient;
  if (voice_debugfeedback.GetBool())
    ConMsg("Received voice from: %d\n", nSender + 1);
  if (nSender == m_nPlayerSlot)
    Voice_MarkLocalPlayerHeard(std::min(m_nSplitScreenSlot, 1));

  const char *pFilter = cl_voice_filter.GetString();
  if (pFilter && pFilter[0]) {
    player_info_t info{};
    if (!EngineClient().GetPlayerInfo(nSender + 1, &info) || !strstr(info.name, pFilter))
      return true;
  }
  if (nBytes <= 0 || !Voice_Enabled())
    return true;

  int nChannel = Voice_ChannelOfEntity(nSender + 1);
  if (nChannel == -1) {
    nChannel = Voice_AssignChannel(nSender + 1, msg->m_bProximity, 0.2f);
    if (nChannel == -1) {
      if (Voice_IsDebugOn())
        ConDMsg("ProcessVoiceData: Voice_AssignChannel failed for client %d!\n", nSender);
      return true;
    }
  }
  Voice_AddIncomingData(nChannel, data, nBytes, m_NetChannel ? m_NetChannel->GetSequenceNr(FLOW_INCOMING) : 0);
  return true;
}

bool CClientState::ProcessSounds(SVC_Sounds *msg) {
  bf_read in = msg->m_DataIn;
  const int nStart = in.GetNumBitsRead();
  SoundInfo_t previous;
  for (int i = 0; i < msg->m_nNumSounds; ++i) {
    SoundInfo_t sound;
    sound.ReadDelta(previous, in);
    if (in.IsOverflowed())
      return false;
    if (msg->m_bReliableSound) {
      m_nReliableSoundSequence = NextSoundSequence(m_nReliableSoundSequence);
      sound.nSequenceNumber = m_nReliableSoundSequence;
    }
    CL_QueueReceivedSound(sound);
    previous = sound;
  }
  return in.GetNumBitsRead() - nStart == msg->m_nLength;
}

bool CClientState::ProcessFixAngle(SVC_FixAngle *msg) {
  const QAngle angle(NormalizedAngle(msg->m_Angle.x), NormalizedAngle(msg->m_Angle.y),
                     NormalizedAngle(msg->m_Angle.z));
  if (!msg->m_bRelative) {
    m_LocalViewAngles = angle;
    return true;
  }
  m_flAngleAdditionSum += angle.y;
  m_AngleAdditions.AddToTail(AddAngle{m_flAngleAdditionSum, m_flTickMessageTime});
  return true;
}

bool CClientState::ProcessCrosshairAngle(SVC_CrosshairAngle *msg) {
  if (g_ClientDLL)
    g_ClientDLL->SetCrosshairAngle(msg->m_Angle);
  return true;
}

bool CClientState::ProcessBSPDecal(SVC_BSPDecal *msg) {
  model_t *pModel = msg->m_nEntityIndex == 0 ? host_state.worldmodel : GetModel(msg->m_nModelIndex);
  if (!pModel) {
    const char *pDecal = nullptr;
    if (m_pDecalTable && msg->m_nDecalTextureIndex >= 0 &&
        msg->m_nDecalTextureIndex < m_pDecalTable->GetNumStrings())
      pDecal = m_pDecalTable->GetString(msg->m_nDecalTextureIndex);
    if (msg->m_nEntityIndex == 0)
      ConMsg("ProcessBSPDecal:  Trying to project on world before host_state.worldmodel is set!!!\n");
    Warning("Warning! Static BSP decal (%s), on NULL model index %i for entity index %i.\n",
            pDecal ? pDecal : "???", msg->m_nModelIndex, msg->m_nEntityIndex);
    return true;
  }
  const ConVar *pDecals = g_pCVar ? g_pCVar->FindVar("r_decals") : nullptr;
  if (!pDecals || pDecals->GetInt())
    R_DecalShoot(msg->m_nDecalTextureIndex, msg->m_nEntityIndex, pModel, msg->m_Pos, msg->m_bLowPriority ? 0 : 1);
  return true;
}

bool CClientState::ProcessGameEvent(SVC_GameEvent *msg) {
  bf_read in = msg->m_DataIn;
  const int nStart = in.GetNumBitsRead();
  IGameEvent *pEvent = g_GameEventManager.UnserializeEvent(&in);
  if (in.GetNumBitsRead() - nStart != msg->m_nLength) {
    ConDMsg("CClientState::ProcessGameEvent: KeyValue length mismatch.\n");
    if (pEvent)
      g_GameEventManager.FreeEvent(pEvent);
  } else if (!pEvent) {
    ConDMsg("CClientState::ProcessGameEvent: UnserializeKeyValue failed.\n");
  } else {
    g_GameEventManager.FireEventClientSide(pEvent);
  }
  return true;
}

bool CClientState::ProcessUserMessage(SVC_UserMessage *msg) {
  unsigned char data[MAX_USER_MESSAGE_BYTES];
  const int nBits = CopyPayload(msg->m_DataIn, msg->m_nLength, data, MAX_USER_MESSAGE_BYTES);
  bf_read in("UserMessage(read)", data, MAX_USER_MESSAGE_BYTES, nBits);
  if (g_ClientDLL && !g_ClientDLL->DispatchUserMessage(msg->m_nMsgType, in)) {
    ConMsg("Couldn't dispatch user message (%i)\n", msg->m_nMsgType);
    return false;
  }
  return true;
}

bool CClientState::ProcessEntityMessage(SVC_EntityMessage *msg) {
  IClientNetworkable *pEntity = entitylist && msg->m_nEntityIndex >= 0 && msg->m_nEntityIndex < MAX_EDICTS
                                    ? entitylist->GetClientNetworkable(msg->m_nEntityIndex)
                                    : nullptr;
  if (!pEntity) {
    if (msg->m_nEntityIndex >= 0 && msg->m_nEntityIndex < MAX_EDICTS)
      QueueEntityMessage(*msg);
    return true;
  }
  unsigned char data[MAX_ENTITY_MESSAGE_BYTES];
  const int nBits = CopyPayload(msg->m_DataIn, msg->m_nLength, data, MAX_ENTITY_MESSAGE_BYTES);
  bf_read in("EntityMessage(read)", data, MAX_ENTITY_MESSAGE_BYTES, nBits);
  HostSystems().ModelCacheLock();
  pEntity->ReceiveMessage(msg->m_nClassID, in);
  HostSystems().ModelCacheUnlock();
  return true;
}

bool CClientState::ProcessPrefetch(SVC_Prefetch *msg) {
  const int nIndex = msg->m_nSoundIndex;
  if (nIndex > 0 && m_pSoundTable && nIndex < m_pSoundTable->GetNumStrings()) {
    if (const char *pName = m_pSoundTable->GetString(nIndex); pName && pName[0])
      S_PrefetchSound(pName, true);
  }
  return true;
}

bool CClientState::ProcessPaintmapData(SVC_PaintmapData *msg) {
  bf_read in = msg->m_DataIn;
  const int nBits = std::clamp(std::min(msg->m_nLength, in.GetNumBitsLeft()), 0, 1 << 24);
  const int nWords = ((nBits + 7) / 8 + 3) / 4;
  if (nWords <= 0)
    return true;
  std::vector<uint32_t> words(size_t(nWords), 0u);
  in.ReadBits(words.data(), nBits);
  // The words travel little-endian, the machine's own order here.
  R_ApplyPaintmapData(words.data(), nWords);
  return true;
}
