// The engine's recipient filter.
#include "sv_recipientfilter.h"

#include "server.h"

int CEngineRecipientFilter::GetRecipientIndex(int slot) const {
  if (slot < 0 || slot >= m_Recipients.Count())
    return -1;
  return m_Recipients[slot];
}

void CEngineRecipientFilter::AddAllPlayers() {
  m_Recipients.RemoveAll();
  for (int i = 0; i < sv.GetClientCount(); ++i) {
    IClient *pClient = sv.GetClient(i);
    if (pClient && pClient->IsActive())
      m_Recipients.AddToTail(i + 1);
  }
}

void CEngineRecipientFilter::AddRecipientsFrom(const IRecipientFilter &filter) {
  const int count = filter.GetRecipientCount();
  for (int i = 0; i < count; ++i) {
    const int index = filter.GetRecipientIndex(i);
    if (!m_Recipients.HasElement(index))
      m_Recipients.AddToTail(index);
  }
}

bool FilterContainsPlayer(const IRecipientFilter &filter, int playerIndex) {
  const int count = filter.GetRecipientCount();
  for (int i = 0; i < count; ++i) {
    if (filter.GetRecipientIndex(i) == playerIndex)
      return true;
  }
  return false;
}
