// Data tables for one player and its split-screen partners, the colour
// and short proxies, and handles to removed entities on the wire.
#include "game/server/util/player_world.h"

#include "sendtables/sendprop_server.h"

#include "color.h"

#include <bitset>
#include <gtest/gtest.h>

namespace {

int CountSet(const ProxyRecipients &recipients) {
  int n = 0;
  for (int i = 0; i < 64; ++i)
    n += recipients.IsSet(i);
  return n;
}

TEST(SendPropRecipients, PlayerAndLinkedOrEverybodyElse) {
  PlayerWorld world(8);
  CBasePlayer *owner = world.AddPlayer(2);
  world.AddPlayer(5)->SetSplitScreenPlayer(owner);
  world.AddPlayer(6)->SetSplitScreenPlayer(owner);
  ProxyRecipients recipients;

  SetRecipientsToPlayerAndLinked(&recipients, 1); // the owner's slot
  EXPECT_EQ(CountSet(recipients), 3);
  EXPECT_TRUE(recipients.IsSet(1) && recipients.IsSet(4) && recipients.IsSet(5));

  SetRecipientsToPlayerAndLinked(&recipients, 4); // a guest: it and its owner
  EXPECT_EQ(CountSet(recipients), 2);
  EXPECT_TRUE(recipients.IsSet(1) && recipients.IsSet(4));

  SetRecipientsToPlayerAndLinked(&recipients, 20); // no entity there
  EXPECT_EQ(CountSet(recipients), 1);
  EXPECT_TRUE(recipients.IsSet(20));

  SetRecipientsToAllButPlayerAndLinked(&recipients, 1);
  EXPECT_EQ(CountSet(recipients), 61);
  EXPECT_FALSE(recipients.IsSet(1) || recipients.IsSet(4) || recipients.IsSet(5));
}

TEST(SendPropRecipients, TeamTableGoesNowhereWithoutATeam) {
  PlayerWorld world(2);
  CBasePlayer *p1 = world.AddPlayer(1);
  ProxyRecipients recipients;
  int data = 0;
  EXPECT_EQ(SendProxy_TeamMembersTable(nullptr, p1, &data, &recipients, 0), nullptr);
  EXPECT_EQ(SendProxy_TeamMembersTable(nullptr, nullptr, &data, &recipients, 0), nullptr);
}

TEST(SendPropProxies, ColourShortAndRemovedHandle) {
  DVariant out;
  const color32 colour{1, 2, 3, 4};
  SendProxy_PackColor(nullptr, nullptr, &colour, &out, 0, 0);
  EXPECT_EQ(uint32_t(out.m_Int), 0x01020304u);

  for (int16_t value : {int16_t(-1), int16_t(0), int16_t(41)}) {
    SendProxy_ShortAddOne(nullptr, nullptr, &value, &out, 0, 0);
    EXPECT_EQ(out.m_Int, value + 1);
  }

  PlayerWorld world(2);
  CBaseEntity *pEntity = world.Place(new CBaseEntity, 9);
  EHANDLE handle = pEntity;
  SendProxy_EntityHandle(nullptr, nullptr, &handle, &out, 0, 0);
  EXPECT_EQ(out.m_Int & 0x7FF, 9);
  pEntity->NetworkProp()->Release();
  EXPECT_TRUE(handle.IsValid()); // the serial number is still stored
  SendProxy_EntityHandle(nullptr, nullptr, &handle, &out, 0, 0);
  EXPECT_EQ(out.m_Int, 0x1FFFFF);
}

} // namespace
