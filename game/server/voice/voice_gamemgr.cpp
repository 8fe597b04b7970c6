#include "voice/voice_gamemgr.h"

#include "entity/baseentity.h"
#include "gameinterface/engineinterfaces.h"
#include "seams/baseentity_seam.h"
#include "seams/voice_messages_seam.h"

#include "basis0/dbg.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "ivoiceserver.h"
#include "player/player.h"
#include "util/util.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <iterator>

namespace {

ConVar voice_serverdebug("voice_serverdebug", "0", 0);
ConVar sv_alltalk("sv_alltalk", "0", FCVAR_NOTIFY | FCVAR_BIT19,
                  "Players can hear all other players, no team restrictions");

// Slot 0 is unused: slots are entity indices 1 to 33.
CPlayerBitVec g_PlayerModEnable;
CPlayerBitVec g_bWantModEnable;
CPlayerBitVec g_BanMasks[VOICE_MAX_PLAYERS + 1];
CPlayerBitVec g_SentGameRulesMasks[VOICE_MAX_PLAYERS + 1];
CPlayerBitVec g_SentBanMasks[VOICE_MAX_PLAYERS + 1];

void VoiceServerDebug(const char *pFmt, ...) FMTFUNC(1, 2);
void VoiceServerDebug(const char *pFmt, ...) {
  if (!voice_serverdebug.GetInt())
    return;
  char msg[4096];
  va_list ap;
  va_start(ap, pFmt);
  vsnprintf(msg, sizeof(msg), pFmt, ap);
  va_end(ap);
  Msg("%s", msg);
}

int PlayerIndex(CBaseEntity *pPlayer) { return pPlayer ? pPlayer->entindex() : 0; }

CVoiceGameMgr s_VoiceGameMgr;

} // namespace

CVoiceGameMgr *GetVoiceGameMgr() { return &s_VoiceGameMgr; }

void VoiceGameMgr_ResetMasks() {
  g_PlayerModEnable = {};
  g_bWantModEnable = {};
  std::fill(std::begin(g_BanMasks), std::end(g_BanMasks), CPlayerBitVec{});
  std::fill(std::begin(g_SentGameRulesMasks), std::end(g_SentGameRulesMasks), CPlayerBitVec{});
  std::fill(std::begin(g_SentBanMasks), std::end(g_SentBanMasks), CPlayerBitVec{});
}

CVoiceGameMgr::~CVoiceGameMgr() = default;

bool CVoiceGameMgr::Init(IVoiceGameMgrHelper *pHelper, int maxClients) {
  m_pHelper = pHelper;
  m_nMaxPlayers = std::min(maxClients, VOICE_MAX_PLAYERS);
  return true;
}

void CVoiceGameMgr::ClientConnected(CBaseEntity *pPlayer) {
  const int index = PlayerIndex(pPlayer);
  if (index < 1 || index > VOICE_MAX_PLAYERS)
    return;
  g_bWantModEnable.Set(index - 1, true);
  g_SentGameRulesMasks[index] = {};
  g_SentBanMasks[index] = {};
}

bool CVoiceGameMgr::PlayerHasBlockedPlayer(int iSpeaker, int iListener) const {
  if (iSpeaker < 1 || iSpeaker > VOICE_MAX_PLAYERS || iListener < 1 || iListener > VOICE_MAX_PLAYERS)
    return false;
  return g_BanMasks[iListener].IsBitSet(iSpeaker - 1);
}

bool CVoiceGameMgr::ClientCommand(CBaseEntity *pPlayer, const CCommand &args) {
  const int playerClientIndex = PlayerIndex(pPlayer) - 1;
  if (playerClientIndex < 0 || playerClientIndex >= m_nMaxPlayers) {
    VoiceServerDebug("CVoiceGameMgr::ClientCommand: cmd %s from invalid client (%d)\n", args[0],
                     playerClientIndex);
    return true;
  }
  CPlayerBitVec &banMask = g_BanMasks[playerClientIndex + 1];

  if (Q_stricmp(args[0], "vban") == 0 && args.ArgC() >= 2) {
    for (int i = 1; i < args.ArgC(); ++i) {
      unsigned int mask = 0;
      if (sscanf(args[i], "%x", &mask) != 1)
        mask = 0;
      if (i <= 2) {
        VoiceServerDebug("CVoiceGameMgr::ClientCommand: vban (0x%x) from %d\n", mask, playerClientIndex);
        banMask.m_Words[i - 1] = mask;
      } else {
        VoiceServerDebug("CVoiceGameMgr::ClientCommand: invalid index (%d)\n", i);
      }
    }
    return true;
  }
  if (Q_stricmp(args[0], "VModEnable") == 0 && args.ArgC() >= 2) {
    const bool bEnable = Q_atoi(args[1]) != 0;
    VoiceServerDebug("CVoiceGameMgr::ClientCommand: VModEnable (%d)\n", bEnable ? 1 : 0);
    g_PlayerModEnable.Set(playerClientIndex, bEnable);
    g_bWantModEnable.Set(playerClientIndex, false);
    return true;
  }
  return false;
}

void CVoiceGameMgr::Update(double frametime) {
  m_UpdateInterval += frametime;
  if (m_UpdateInterval < VOICE_UPDATE_INTERVAL)
    return;
  UpdateMasks();
}

CBaseEntity *CVoiceGameMgr::PlayerInSlot(int iSlot) { return UTIL_PlayerByIndex(iSlot); }

void CVoiceGameMgr::SendRequestState(CBaseEntity *pPlayer) { VoiceMessages_SendRequestState(pPlayer); }

void CVoiceGameMgr::SendVoiceMask(CBaseEntity *pPlayer, const CPlayerBitVec &canHear,
                                  const CPlayerBitVec &mute, bool bEnabled) {
  VoiceMessages_SendVoiceMask(pPlayer, canHear.m_Words, mute.m_Words, bEnabled);
}

void CVoiceGameMgr::UpdateMasks() {
  m_UpdateInterval = 0;
  const bool bAllTalk = sv_alltalk.GetInt() != 0;

  for (int iClient = 0; iClient < m_nMaxPlayers; ++iClient) {
    CBaseEntity *pPlayer = PlayerInSlot(iClient + 1);
    if (!pPlayer)
      continue;

    if (g_bWantModEnable.IsBitSet(iClient)) {
      SendRequestState(pPlayer);
      g_bWantModEnable.Set(iClient, false);
    }

    CPlayerBitVec gameRulesMask, proximityMask;
    if (g_PlayerModEnable.IsBitSet(iClient)) {
      for (int iOther = 0; iOther < m_nMaxPlayers; ++iOther) {
        CBaseEntity *pOther = PlayerInSlot(iOther + 1);
        if (!pOther)
          continue;
        bool bProximity = false;
        if (bAllTalk || (m_pHelper && m_pHelper->CanPlayerHearPlayer(pPlayer, pOther, bProximity))) {
          gameRulesMask.Set(iOther, true);
          proximityMask.Set(iOther, !bAllTalk && bProximity);
        }
      }
    }

    const bool bModEnabled = g_PlayerModEnable.IsBitSet(iClient);
    if (gameRulesMask != g_SentGameRulesMasks[iClient + 1] ||
        g_BanMasks[iClient + 1] != g_SentBanMasks[iClient + 1]) {
      g_SentGameRulesMasks[iClient + 1] = gameRulesMask;
      g_SentBanMasks[iClient + 1] = g_BanMasks[iClient + 1];
      SendVoiceMask(pPlayer, gameRulesMask, g_BanMasks[iClient + 1], bModEnabled);
    }

    for (int iOther = 0; iOther < m_nMaxPlayers; ++iOther) {
      const bool bCanHear = gameRulesMask.IsBitSet(iOther) && !g_BanMasks[iClient + 1].IsBitSet(iOther);
      if (g_pVoiceServer) {
        g_pVoiceServer->SetClientListening(iClient + 1, iOther + 1, bCanHear);
        if (bCanHear)
          g_pVoiceServer->SetClientProximity(iClient + 1, iOther + 1, proximityMask.IsBitSet(iOther));
      }
    }
  }
}
