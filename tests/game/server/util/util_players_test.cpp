// Finding players by index, name and user id; the local and listen-server
// host players; who counts as the server's admin.
#include "player_world.h"

#include "util/util.h"

#include <gtest/gtest.h>

namespace {

TEST(UtilPlayers, ByIndexOnlyInsideTheClientSlots) {
  PlayerWorld world(2);
  CBasePlayer *p1 = world.AddPlayer(1);
  CBaseEntity *pThing = world.Place(new CBaseEntity, 3);
  EXPECT_EQ(UTIL_PlayerByIndex(1), p1);
  for (int index : {-1, 0, 2, 3, 64, 1000})
    EXPECT_EQ(UTIL_PlayerByIndex(index), nullptr) << index;
  EXPECT_EQ(UTIL_EntityByIndex(3), pThing);
  // Never the world, nothing beyond the edict array.
  for (int index : {0, -5, 64, 100000})
    EXPECT_EQ(UTIL_EntityByIndex(index), nullptr) << index;
}

TEST(UtilPlayers, ByNameAndUserIdSkipDisconnectedPlayers) {
  PlayerWorld world(4);
  CBasePlayer *gone = world.AddPlayer(1);
  gone->SetPlayerName("Mira");
  gone->SetConnectionState(CBasePlayer::PlayerDisconnected);
  CBasePlayer *mira = world.AddPlayer(2);
  mira->SetPlayerName("MIRA");
  world.m_Engine.m_UserIds[gone->edict()] = 7;
  world.m_Engine.m_UserIds[mira->edict()] = 9;

  EXPECT_EQ(UTIL_PlayerByName("mira"), mira);
  EXPECT_EQ(UTIL_PlayerByName(""), nullptr);
  EXPECT_EQ(UTIL_PlayerByName(nullptr), nullptr);
  EXPECT_EQ(UTIL_PlayerByName("Oskar"), nullptr);
  EXPECT_EQ(UTIL_PlayerByUserId(9), mira);
  EXPECT_EQ(UTIL_PlayerByUserId(7), nullptr);
}

TEST(UtilPlayers, LocalPlayerOnlyWithOneSlot) {
  {
    PlayerWorld world(1);
    CBasePlayer *p1 = world.AddPlayer(1);
    EXPECT_EQ(UTIL_GetLocalPlayer(), p1);
  }
  PlayerWorld world(2);
  CBasePlayer *p1 = world.AddPlayer(1);
  EXPECT_EQ(UTIL_GetLocalPlayer(), nullptr);
  EXPECT_EQ(UTIL_GetListenServerHost(), p1);
  world.m_Engine.m_bDedicated = true;
  EXPECT_EQ(UTIL_GetListenServerHost(), nullptr);
}

TEST(UtilPlayers, AdminIsTheConsoleOrTheListenHost) {
  PlayerWorld world(4);
  struct Case {
    bool dedicated;
    int issuer;
    bool admin;
  };
  const Case cases[] = {{false, 0, true}, {false, 1, true}, {false, 2, false},
                        {true, 0, true},  {true, 1, false}, {true, 3, false}};
  for (const Case &c : cases) {
    world.m_Engine.m_bDedicated = c.dedicated;
    UTIL_SetCommandClientIndex(c.issuer);
    EXPECT_EQ(UTIL_IsCommandIssuedByServerAdmin(), c.admin) << c.dedicated << " " << c.issuer;
  }
  UTIL_SetCommandClientIndex(0);
}

} // namespace
