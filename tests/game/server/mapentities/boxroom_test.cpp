// The level start through the library's own entry with the entity text of
// the map the map generator built (maps/boxroom.bsp of the run tree): its
// entities are created, keyed and spawned world first, activated, ticked,
// and all removed at level shutdown.
#include "../entityio/io_recorder.h"

#include "entity/baseentity.h"
#include "entitylist/entitylist.h"
#include "gameinterface/gameinterface.h"
#include "globalvars.h"
#include "iservergamedll.h"

#include "basis1/interface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The entity lump (lump 0) of a map file: its offset and length follow the
// 8-byte header.
std::string ReadEntityText(const std::string &path) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (bytes.size() < 16)
    return {};
  int32_t offset = 0, length = 0;
  memcpy(&offset, bytes.data() + 8, 4);
  memcpy(&length, bytes.data() + 12, 4);
  if (offset < 0 || length < 0 || size_t(offset) + size_t(length) > bytes.size())
    return {};
  std::string text(bytes.data() + offset, size_t(length));
  return text.substr(0, text.find('\0'));
}

class SpawnOrder final : public IEntityListener {
public:
  void OnEntitySpawned(IHandleEntity *pEntity) override { m_Classes.push_back(ToBaseEntity(pEntity)->GetClassname()); }
  std::vector<std::string> m_Classes;
};

TEST(Boxroom, LevelInitCreatesTheMapsEntitiesAndShutdownRemovesThem) {
  const std::string text = ReadEntityText(std::string(QUARN_ROOT) + "/marrowfen/maps/boxroom.bsp");
  ASSERT_NE(text.find("worldspawn"), std::string::npos) << "the map generator's boxroom is in the run tree";

  CGlobalVars globals;
  CGlobalVars *pSaved = gpGlobals;
  gpGlobals = &globals;
  auto *pGame = static_cast<IServerGameDLL *>(CreateInterface(INTERFACEVERSION_SERVERGAMEDLL, nullptr));
  SpawnOrder order;
  gEntList.AddListenerEntity(&order);

  ASSERT_TRUE(pGame->LevelInit("boxroom", text.c_str(), nullptr, nullptr, false, false));
  EXPECT_EQ(order.m_Classes,
            (std::vector<std::string>{"worldspawn", "info_player_start", "func_door", "logic_auto"}));
  CBaseEntity *pDoor = ToBaseEntity(gEntList.FindEntityByCachedName(nullptr, "door1"));
  ASSERT_NE(pDoor, nullptr);
  EXPECT_STREQ(pDoor->GetClassname(), "func_door");
  EXPECT_STREQ(STRING(pDoor->m_ModelName), "*1");
  CBaseEntity *pStart = ToBaseEntity(gEntList.FindEntityByCachedClassname(nullptr, "info_player_start"));
  ASSERT_NE(pStart, nullptr);
  EXPECT_EQ(pStart->GetAbsOrigin(), Vector(-256, 0, 16));

  pGame->ServerActivate(nullptr, 0, 1);
  for (int tick = 1; tick <= 3; ++tick) {
    globals.tickcount = tick;
    globals.curtime = tick * globals.interval_per_tick;
    pGame->GameFrame(true);
  }
  EXPECT_EQ(gEntList.NumberOfEntities(), 4);

  pGame->LevelShutdown();
  EXPECT_EQ(gEntList.NumberOfEntities(), 0);
  gEntList.RemoveListenerEntity(&order);
  gpGlobals = pSaved;
}

// The map's logic_auto fires OnMapSpawn 0.2 s after activation, and its
// connection "door1,Open,,2,-1" reaches door1 through the event queue two
// seconds later. Until the door class exists, an entity of the same name
// records the input.
TEST(Boxroom, MapSpawnOutputReachesTheDoorThroughTheEventQueue) {
  const std::string text = ReadEntityText(std::string(QUARN_ROOT) + "/marrowfen/maps/boxroom.bsp");
  ASSERT_NE(text.find("OnMapSpawn"), std::string::npos);

  CGlobalVars globals;
  CGlobalVars *pSaved = gpGlobals;
  gpGlobals = &globals;
  auto *pGame = static_cast<IServerGameDLL *>(CreateInterface(INTERFACEVERSION_SERVERGAMEDLL, nullptr));
  ASSERT_TRUE(pGame->LevelInit("boxroom", text.c_str(), nullptr, nullptr, false, false));
  EntitySlots slots;
  CIoRecorder *pDoor = slots.ServerOnly<CIoRecorder>();
  pDoor->SetName(AllocPooledString("door1"));
  pGame->ServerActivate(nullptr, 0, 1);

  // 0.2 s + 2 s at 60 ticks a second: tick 132.
  int deliveredAt = -1;
  for (int tick = 1; tick <= 200 && deliveredAt < 0; ++tick) {
    globals.tickcount = tick;
    globals.curtime = float(tick) * globals.interval_per_tick;
    pGame->GameFrame(true);
    if (!pDoor->m_Received.empty())
      deliveredAt = tick;
  }
  EXPECT_EQ(deliveredAt, 132);
  ASSERT_EQ(pDoor->m_Received.size(), 1u);
  EXPECT_EQ(pDoor->m_Received[0].input, "Open");
  ASSERT_NE(pDoor->m_Received[0].pCaller, nullptr);
  EXPECT_STREQ(pDoor->m_Received[0].pCaller->GetClassname(), "logic_auto");
  EXPECT_EQ(pDoor->m_Received[0].pActivator, nullptr);

  pGame->LevelShutdown();
  gpGlobals = pSaved;
}

} // namespace
