// The engine's own recipient filter: the players an engine-made message,
// sound or temporary entity goes to (every active player, or a copy of a
// caller's filter kept by a queued temporary entity). Knows nothing of
// visibility. Plain value, one thread at a time.
#pragma once

#include "basis1/utlvector.h"
#include "irecipientfilter.h"

class CEngineRecipientFilter : public IRecipientFilter {
public:
  bool IsReliable() const override { return m_bReliable; }
  bool IsInitMessage() const override { return m_bInit; }
  int GetRecipientCount() const override { return m_Recipients.Count(); }
  // -1 outside [0, count).
  int GetRecipientIndex(int slot) const override;

  // Replaces the list by the player index (slot + 1) of every active client
  // of the game server.
  void AddAllPlayers();
  // Appends every recipient of the other filter not listed yet, in its
  // order; the flags stay as they are.
  void AddRecipientsFrom(const IRecipientFilter &filter);
  void MakeReliable() { m_bReliable = true; }
  void MakeInitMessage() { m_bInit = true; }
  void RemoveAllRecipients() { m_Recipients.RemoveAll(); }

private:
  bool m_bInit = false;
  bool m_bReliable = false;
  CUtlVector<int> m_Recipients;
};

// Whether the filter names that player index.
bool FilterContainsPlayer(const IRecipientFilter &filter, int playerIndex);
