// Recipient filters: the players one user message, sound, temporary entity
// or effect goes to, with the reliable and init-message flags the engine
// reads through IRecipientFilter. Value objects, built on the stack for
// one send on the main thread; never shared between threads.
#pragma once

#include "irecipientfilter.h"

#include "basis1/utlvector.h"

#include <cstdint>

class CBaseEntity;
class CBasePlayer;
class CTeam;
class Vector;

class CRecipientFilter : public IRecipientFilter {
public:
  CRecipientFilter() = default;
  ~CRecipientFilter() override = default;

  bool IsReliable() const override { return m_bReliable; }
  bool IsInitMessage() const override { return m_bInitMessage; }
  int GetRecipientCount() const override { return m_Recipients.Count(); }
  // The entity index at that slot; -1 outside the list.
  int GetRecipientIndex(int slot) const override;

  void MakeReliable() { m_bReliable = true; }
  void MarkAsInitMessage() { m_bInitMessage = true; }

  // Copies the flags, then appends every index of src (no duplicate test).
  void CopyFrom(const CRecipientFilter &src);
  void Reset();

  // Adding skips a player already listed and, under prediction rules, the
  // prediction player. Removing drops the first equal index.
  void AddAllPlayers();
  void AddRecipient(CBasePlayer *pPlayer);
  void RemoveRecipient(CBasePlayer *pPlayer);
  void RemoveRecipientByPlayerIndex(int playerIndex);
  void AddRecipientsByTeam(CTeam *pTeam);
  void RemoveTeamMembers(CTeam *pTeam);
  void RemovePlayersNotOnTeam(CTeam *pTeam);
  // The player of index i + 1 for every set bit i.
  void AddPlayersOfClientMask(uint64_t mask);
  // The players whose visible (PVS) or audible (PAS) set holds the point;
  // every player in single-player.
  void AddRecipientsByPVS(const Vector &origin);
  void AddRecipientsByPAS(const Vector &origin);
  // From now on the prediction player (and its split-screen partners) is
  // left out: it predicted the effect itself.
  void UsePredictionRules();
  bool IsUsingPredictionRules() const { return m_bUsingPredictionRules; }
  bool IgnoresPredictionCull() const { return m_bIgnorePredictionCull; }
  void SetIgnorePredictionCull(bool bIgnore) { m_bIgnorePredictionCull = bIgnore; }
  void RemoveSplitScreenPlayers();

private:
  void AddRecipientsByMulticast(bool bUsePAS, const Vector &origin);

  bool m_bReliable = false;
  bool m_bInitMessage = false;
  CUtlVector<int> m_Recipients;
  bool m_bUsingPredictionRules = false;
  // A mark for the filter's owner; the filter never reads it.
  bool m_bIgnorePredictionCull = false;
};

class CSingleUserRecipientFilter : public CRecipientFilter {
public:
  explicit CSingleUserRecipientFilter(CBasePlayer *pPlayer) { AddRecipient(pPlayer); }
};

class CBroadcastRecipientFilter : public CRecipientFilter {
public:
  CBroadcastRecipientFilter() { AddAllPlayers(); }
};

class CReliableBroadcastRecipientFilter : public CBroadcastRecipientFilter {
public:
  CReliableBroadcastRecipientFilter() { MakeReliable(); }
};

class CPVSFilter : public CRecipientFilter {
public:
  explicit CPVSFilter(const Vector &origin) { AddRecipientsByPVS(origin); }
};

class CPASFilter : public CRecipientFilter {
public:
  CPASFilter() = default;
  explicit CPASFilter(const Vector &origin) { AddRecipientsByPAS(origin); }
};

// The attenuation of a sound level: 0 for level 0, 4 up to level 50, else
// 20 / (level - 50).
float SoundLevelToAttenuation(int soundlevel);

// The audible set of a sound's origin, narrowed to the players within
// 2000 / attenuation units of it.
class CPASAttenuationFilter : public CPASFilter {
public:
  CPASAttenuationFilter(const Vector &origin, float attenuation) : CPASFilter(origin) {
    Filter(origin, attenuation);
  }
  // A sound of that level from the entity's centre (the world's origin
  // without an entity).
  CPASAttenuationFilter(CBaseEntity *pEntity, int soundlevel);
  void Filter(const Vector &origin, float attenuation);
};
