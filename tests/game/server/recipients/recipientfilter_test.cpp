// Recipient filters over players in engine slots: adding without
// duplicates, prediction rules, the multicast masks, and the audible
// distance of the attenuation filter with split-screen guests.
#include "game/server/util/player_world.h"

#include "recipients/recipientfilter.h"

#include <gtest/gtest.h>

namespace {

std::vector<int> Indexes(const CRecipientFilter &filter) {
  std::vector<int> out;
  for (int i = 0; i < filter.GetRecipientCount(); ++i)
    out.push_back(filter.GetRecipientIndex(i));
  return out;
}

TEST(RecipientFilter, AddsOncePerPlayerAndRemovesKeepingOrder) {
  PlayerWorld world(8);
  CBasePlayer *p1 = world.AddPlayer(1);
  CBasePlayer *p2 = world.AddPlayer(2);
  CBasePlayer *p3 = world.AddPlayer(3);
  CRecipientFilter filter;
  EXPECT_FALSE(filter.IsReliable());
  EXPECT_FALSE(filter.IsInitMessage());
  filter.AddRecipient(p3);
  filter.AddRecipient(p1);
  filter.AddRecipient(p3);
  filter.AddRecipient(p2);
  EXPECT_EQ(Indexes(filter), (std::vector<int>{3, 1, 2}));
  filter.RemoveRecipient(p1);
  filter.RemoveRecipient(nullptr);
  filter.RemoveRecipientByPlayerIndex(7);
  EXPECT_EQ(Indexes(filter), (std::vector<int>{3, 2}));
  EXPECT_EQ(filter.GetRecipientIndex(-1), -1);
  EXPECT_EQ(filter.GetRecipientIndex(2), -1);

  CBroadcastRecipientFilter all;
  EXPECT_EQ(Indexes(all), (std::vector<int>{1, 2, 3}));
  CReliableBroadcastRecipientFilter reliable;
  EXPECT_TRUE(reliable.IsReliable());
  // A copy of an equal list doubles it: no duplicate test there.
  all.CopyFrom(reliable);
  EXPECT_EQ(Indexes(all), (std::vector<int>{1, 2, 3, 1, 2, 3}));
  EXPECT_TRUE(all.IsReliable());
}

TEST(RecipientFilter, ClientMaskAndMulticastSets) {
  PlayerWorld world(8);
  world.AddPlayer(1);
  world.AddPlayer(2);
  world.AddPlayer(5);
  CRecipientFilter mask;
  mask.AddPlayersOfClientMask((1u << 4) | (1u << 0) | (1u << 6)); // slot 7 has no player
  EXPECT_EQ(Indexes(mask), (std::vector<int>{1, 5}));

  world.m_Engine.m_MulticastMask = 1u << 1;
  CPASFilter pas(Vector(0, 0, 0));
  EXPECT_TRUE(world.m_Engine.m_LastMulticastPAS);
  EXPECT_EQ(Indexes(pas), (std::vector<int>{2}));
  CPVSFilter pvs(Vector(0, 0, 0));
  EXPECT_FALSE(world.m_Engine.m_LastMulticastPAS);
  EXPECT_EQ(Indexes(pvs), (std::vector<int>{2}));
}

TEST(RecipientFilter, SinglePlayerHearsEverythingEverywhere) {
  PlayerWorld world(1);
  world.AddPlayer(1, Vector(100000, 0, 0));
  world.m_Engine.m_MulticastMask = 0;
  CPVSFilter pvs(Vector(0, 0, 0));
  EXPECT_EQ(Indexes(pvs), (std::vector<int>{1}));
  CPASAttenuationFilter far(Vector(0, 0, 0), 4.0f);
  EXPECT_EQ(Indexes(far), (std::vector<int>{1}));
}

TEST(RecipientFilter, AttenuationKeepsPlayersWithinAudibleDistance) {
  PlayerWorld world(8);
  world.m_Engine.m_MulticastMask = 0xFF;
  // Ear positions are the origins (no view offset).
  world.AddPlayer(1, Vector(1999, 0, 0));
  world.AddPlayer(2, Vector(2001, 0, 0));
  CBasePlayer *p3 = world.AddPlayer(3, Vector(0, 2001, 0));
  CBasePlayer *guest = world.AddPlayer(4, Vector(0, 100, 0));
  guest->SetSplitScreenPlayer(p3);

  CPASAttenuationFilter filter(Vector(0, 0, 0), 1.0f);
  EXPECT_EQ(Indexes(filter), (std::vector<int>{1, 3, 4}));

  // Attenuation 0: everybody, from wherever.
  world.m_Engine.m_MulticastMask = 0;
  CPASAttenuationFilter everyone(Vector(0, 0, 0), 0.0f);
  EXPECT_EQ(Indexes(everyone), (std::vector<int>{1, 2, 3, 4}));
}

TEST(RecipientFilter, PredictionRulesLeaveOutThePredictingPlayerAndPartners) {
  PlayerWorld world(8);
  CBasePlayer *p1 = world.AddPlayer(1);
  CBasePlayer *p2 = world.AddPlayer(2);
  CBasePlayer *guest = world.AddPlayer(3);
  guest->SetSplitScreenPlayer(p1);
  CBaseEntity::SetPredictionPlayer(p1);

  CBroadcastRecipientFilter filter;
  filter.UsePredictionRules();
  EXPECT_EQ(Indexes(filter), (std::vector<int>{2}));
  filter.AddRecipient(p1);
  filter.AddRecipient(guest); // only the predicting player itself is refused
  EXPECT_EQ(Indexes(filter), (std::vector<int>{2, 3}));

  // A guest predicting: it and its owner go.
  CBaseEntity::SetPredictionPlayer(guest);
  CBroadcastRecipientFilter fromGuest;
  fromGuest.UsePredictionRules();
  EXPECT_EQ(Indexes(fromGuest), (std::vector<int>{2}));

  // No prediction player while prediction is suspended.
  CBaseEntity::SuspendPrediction();
  CBroadcastRecipientFilter suspended;
  suspended.UsePredictionRules();
  EXPECT_EQ(Indexes(suspended), (std::vector<int>{1, 2, 3}));
  CBaseEntity::ResumePrediction();

  CBroadcastRecipientFilter noGuests;
  noGuests.RemoveSplitScreenPlayers();
  EXPECT_EQ(Indexes(noGuests), (std::vector<int>{1, 2}));
  (void)p2;
}

} // namespace
