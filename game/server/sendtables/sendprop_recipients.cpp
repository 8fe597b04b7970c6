// Data tables limited to one player and its split-screen partners, or to
// everybody but them; and the proxies of colours and short indexes.
#include "sendtables/sendprop_server.h"

#include "player/player.h"
#include "util/util.h"

#include "color.h"

#include <cstring>

void SendProxy_ShortAddOne(const SendProp *, const void *, const void *pData, DVariant *pOut, int, int) {
  int16 value;
  memcpy(&value, pData, sizeof(value));
  pOut->m_Int = int32(value) + 1;
}

void SendProxy_PackColor(const SendProp *, const void *, const void *pData, DVariant *pOut, int, int) {
  color32 colour;
  memcpy(&colour, pData, sizeof(colour));
  pOut->m_Int =
      int32(uint32(colour.r) << 24 | uint32(colour.g) << 16 | uint32(colour.b) << 8 | uint32(colour.a));
}

namespace {

// Calls fn with the slot of every player linked to the one in iClientSlot.
template <class Fn> void ForEachLinkedSlot(int iClientSlot, Fn fn) {
  CBasePlayer *pPlayer = UTIL_PlayerByIndex(iClientSlot + 1);
  if (!pPlayer)
    return;
  if (pPlayer->IsSplitScreenPlayer()) {
    if (CBasePlayer *pOwner = pPlayer->GetSplitScreenPlayerOwner())
      fn(pOwner->entindex() - 1);
    return;
  }
  CUtlVector<CHandle<CBasePlayer>> &linked = pPlayer->GetLinkedPlayers();
  for (int i = 0; i < linked.Count(); ++i)
    if (CBasePlayer *pGuest = linked[i].Get())
      fn(pGuest->entindex() - 1);
}

} // namespace

void SetRecipientsToPlayerAndLinked(ProxyRecipients *pRecipients, int iClientSlot) {
  pRecipients->ClearAllRecipients();
  pRecipients->SetRecipient(iClientSlot);
  ForEachLinkedSlot(iClientSlot, [pRecipients](int slot) { pRecipients->SetRecipient(slot); });
}

void SetRecipientsToAllButPlayerAndLinked(ProxyRecipients *pRecipients, int iClientSlot) {
  pRecipients->SetAllRecipients();
  pRecipients->ClearRecipient(iClientSlot);
  ForEachLinkedSlot(iClientSlot, [pRecipients](int slot) { pRecipients->ClearRecipient(slot); });
}

// Team entities do not list their members yet (the game rules' teams);
// every entity counts as without a team, so the table goes to nobody.
void *SendProxy_TeamMembersTable(const SendProp *, const void *pStruct, const void *pData, ProxyRecipients *,
                                 int) {
  const auto *pEntity = static_cast<const CBaseEntity *>(pStruct);
  if (!pEntity || !pEntity->GetTeam())
    return nullptr;
  return const_cast<void *>(pData);
}

namespace {
// It never changes the pointer, so nested offsets map through it.
CNonModifiedPointerProxy s_TeamMembersTableProxy(SendProxy_TeamMembersTable);
} // namespace
