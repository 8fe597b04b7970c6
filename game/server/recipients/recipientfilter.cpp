#include "recipients/recipientfilter.h"

#include "gameinterface/engineinterfaces.h"
#include "gameinterface/gameinterface.h"
#include "player/player.h"
#include "util/util.h"

#include "eiface.h"
#include "globalvars.h"
#include "mathlib/vector.h"

namespace {

// A player's index is its edict's slot; a player without an edict counts
// as index 0.
int PlayerIndex(CBasePlayer *pPlayer) { return pPlayer->edict() ? pPlayer->entindex() : 0; }

int MaxClients() { return gpGlobals ? gpGlobals->maxClients : 0; }

} // namespace

int CRecipientFilter::GetRecipientIndex(int slot) const {
  if (slot < 0 || slot >= m_Recipients.Count())
    return -1;
  return m_Recipients[slot];
}

void CRecipientFilter::CopyFrom(const CRecipientFilter &src) {
  m_bReliable = src.m_bReliable;
  m_bInitMessage = src.m_bInitMessage;
  m_bUsingPredictionRules = src.m_bUsingPredictionRules;
  m_bIgnorePredictionCull = src.m_bIgnorePredictionCull;
  for (int i = 0; i < src.m_Recipients.Count(); ++i)
    m_Recipients.AddToTail(src.m_Recipients[i]);
}

void CRecipientFilter::Reset() {
  m_bReliable = false;
  m_bInitMessage = false;
  m_Recipients.RemoveAll();
  m_bUsingPredictionRules = false;
  m_bIgnorePredictionCull = false;
}

void CRecipientFilter::AddAllPlayers() {
  m_Recipients.RemoveAll();
  for (int i = 1; i <= MaxClients(); ++i)
    if (CBasePlayer *pPlayer = UTIL_PlayerByIndex(i))
      AddRecipient(pPlayer);
}

void CRecipientFilter::AddRecipient(CBasePlayer *pPlayer) {
  if (!pPlayer)
    return;
  if (m_bUsingPredictionRules && pPlayer == CBaseEntity::GetPredictionPlayer())
    return;
  const int index = PlayerIndex(pPlayer);
  if (m_Recipients.Find(index) >= 0)
    return;
  m_Recipients.AddToTail(index);
}

void CRecipientFilter::RemoveRecipient(CBasePlayer *pPlayer) {
  if (pPlayer)
    RemoveRecipientByPlayerIndex(PlayerIndex(pPlayer));
}

void CRecipientFilter::RemoveRecipientByPlayerIndex(int playerIndex) {
  m_Recipients.FindAndRemove(playerIndex);
}

// Teams are compared through each player's team entity, which lists the
// same players as the team's member list.
void CRecipientFilter::AddRecipientsByTeam(CTeam *pTeam) {
  if (!pTeam)
    return;
  for (int i = 1; i <= MaxClients(); ++i)
    if (CBasePlayer *pPlayer = UTIL_PlayerByIndex(i); pPlayer && pPlayer->GetTeam() == pTeam)
      AddRecipient(pPlayer);
}

void CRecipientFilter::RemoveTeamMembers(CTeam *pTeam) {
  if (!pTeam)
    return;
  for (int i = 1; i <= MaxClients(); ++i)
    if (CBasePlayer *pPlayer = UTIL_PlayerByIndex(i); pPlayer && pPlayer->GetTeam() == pTeam)
      RemoveRecipient(pPlayer);
}

void CRecipientFilter::RemovePlayersNotOnTeam(CTeam *pTeam) {
  for (int i = 1; i <= MaxClients(); ++i)
    if (CBasePlayer *pPlayer = UTIL_PlayerByIndex(i); pPlayer && pPlayer->GetTeam() != pTeam)
      RemoveRecipient(pPlayer);
}

void CRecipientFilter::AddPlayersOfClientMask(uint64_t mask) {
  for (int i = 0; i < 64; ++i)
    if ((mask >> i) & 1u)
      AddRecipient(UTIL_PlayerByIndex(i + 1));
}

void CRecipientFilter::AddRecipientsByMulticast(bool bUsePAS, const Vector &origin) {
  if (MaxClients() == 1) {
    AddAllPlayers();
    return;
  }
  CPlayerBitVec playerBits;
  engine->Message_DetermineMulticastRecipients(bUsePAS, origin, playerBits);
  AddPlayersOfClientMask(uint64_t(playerBits.m_Words[0]) | uint64_t(playerBits.m_Words[1]) << 32);
}

void CRecipientFilter::AddRecipientsByPVS(const Vector &origin) { AddRecipientsByMulticast(false, origin); }
void CRecipientFilter::AddRecipientsByPAS(const Vector &origin) { AddRecipientsByMulticast(true, origin); }

void CRecipientFilter::UsePredictionRules() {
  if (m_bUsingPredictionRules)
    return;
  m_bUsingPredictionRules = true;
  if (m_Recipients.Count() == 0)
    return;
  CBasePlayer *pPlayer = ToBasePlayer(CBaseEntity::GetPredictionPlayer());
  if (!pPlayer)
    return;
  RemoveRecipient(pPlayer);
  if (pPlayer->IsSplitScreenPlayer()) {
    RemoveRecipient(pPlayer->GetSplitScreenPlayerOwner());
    return;
  }
  CUtlVector<CHandle<CBasePlayer>> &linked = pPlayer->GetLinkedPlayers();
  for (int i = 0; i < linked.Count(); ++i)
    RemoveRecipient(linked[i].Get());
}

void CRecipientFilter::RemoveSplitScreenPlayers() {
  for (int i = m_Recipients.Count() - 1; i >= 0; --i) {
    CBasePlayer *pPlayer = UTIL_PlayerByIndex(m_Recipients[i]);
    if (pPlayer && pPlayer->IsSplitScreenPlayer())
      m_Recipients.Remove(i);
  }
}

void CPASAttenuationFilter::Filter(const Vector &origin, float attenuation) {
  if (MaxClients() == 1)
    return;
  if (attenuation <= 0) {
    AddAllPlayers();
    return;
  }
  const float maxAudible = 2000.0f / attenuation;
  for (int i = GetRecipientCount() - 1; i >= 0; --i) {
    const int index = GetRecipientIndex(i);
    CBasePlayer *pPlayer = ToBasePlayer(UTIL_EntityByIndex(index));
    if (!pPlayer || pPlayer->IsGVTV() || pPlayer->IsReplay())
      continue;
    if (pPlayer->EarPosition().DistTo(origin) <= maxAudible)
      continue;
    // Out of range; a split-screen guest in range keeps the machine listed.
    bool bGuestHears = false;
    CUtlVector<CHandle<CBasePlayer>> &linked = pPlayer->GetLinkedPlayers();
    for (int j = 0; j < linked.Count() && !bGuestHears; ++j)
      if (CBasePlayer *pGuest = linked[j].Get())
        bGuestHears = pGuest->EarPosition().DistTo(origin) <= maxAudible;
    if (!bGuestHears)
      RemoveRecipientByPlayerIndex(index);
  }
}

float SoundLevelToAttenuation(int soundlevel) {
  if (soundlevel == 0)
    return 0.0f;
  return soundlevel > 50 ? 20.0f / float(soundlevel - 50) : 4.0f;
}

CPASAttenuationFilter::CPASAttenuationFilter(CBaseEntity *pEntity, int soundlevel)
    : CPASFilter(pEntity ? pEntity->WorldSpaceCenter() : Vector(0, 0, 0)) {
  Filter(pEntity ? pEntity->WorldSpaceCenter() : Vector(0, 0, 0), SoundLevelToAttenuation(soundlevel));
}
