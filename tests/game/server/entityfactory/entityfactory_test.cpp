// The entity factory dictionary: names found in any letter case, creation
// and destruction through the installed factory, the warnings for unknown
// names, the listings; and the library's own table of map class names.
#include "entityfactory/entityfactory.h"

#include "entity/baseentity.h"

#include "../../warning_recorder.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

// Records what it is asked; builds nothing.
class CRecordingFactory final : public IEntityFactory {
public:
  explicit CRecordingFactory(size_t size = 0) : m_Size(size) {}
  IServerNetworkable *Build(const char *pClassName) override {
    m_Built.emplace_back(pClassName);
    return m_pAnswer;
  }
  void Release(IServerNetworkable *pNetworkable) override { m_Released.push_back(pNetworkable); }
  size_t EntitySize() override { return m_Size; }

  size_t m_Size;
  IServerNetworkable *m_pAnswer = nullptr;
  std::vector<std::string> m_Built;
  std::vector<IServerNetworkable *> m_Released;
};

std::vector<std::string> Names(const CEntityFactoryDictionary &dict) {
  std::vector<std::string> names;
  for (int i = dict.First(); i != CEntityFactoryDictionary::InvalidIndex(); i = dict.Next(i))
    names.emplace_back(dict.NameAt(i));
  return names;
}

TEST(EntityFactoryDictionary, FindsNamesInAnyLetterCaseAndKeepsTheInstalledForm) {
  CEntityFactoryDictionary dict;
  CRecordingFactory world, relay;
  std::string caller = "worldspawn";
  dict.InstallFactory(&world, caller.c_str());
  dict.InstallFactory(&relay, "logic_relay");
  caller = "clobbered!"; // the dictionary keeps its own copy

  struct Case {
    const char *pLookup;
    IEntityFactory *pFactory;
    const char *pCanonical;
  };
  const Case cases[] = {
      {"worldspawn", &world, "worldspawn"},   {"WORLDSPAWN", &world, "worldspawn"},
      {"WorldSpawn", &world, "worldspawn"},   {"LOGIC_relay", &relay, "logic_relay"},
      {"worldspaw", nullptr, nullptr},        {"worldspawn ", nullptr, nullptr},
      {"", nullptr, nullptr},                 {nullptr, nullptr, nullptr},
      {"w\xD6rldspawn", nullptr, nullptr}, // only A-Z fold
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.pLookup ? c.pLookup : "(null)");
    EXPECT_EQ(dict.FindFactory(c.pLookup), c.pFactory);
    const char *pCanonical = dict.GetCannonicalName(c.pLookup);
    if (c.pCanonical)
      EXPECT_STREQ(pCanonical, c.pCanonical);
    else
      EXPECT_EQ(pCanonical, nullptr);
  }
  // The canonical name is the dictionary's copy, stable across calls.
  EXPECT_EQ(dict.GetCannonicalName("WORLDSPAWN"), dict.GetCannonicalName("worldspawn"));
}

TEST(EntityFactoryDictionary, CreatesAndDestroysThroughTheFactoryOrWarns) {
  CEntityFactoryDictionary dict;
  CRecordingFactory world;
  IServerNetworkable *pToken = reinterpret_cast<IServerNetworkable *>(&world); // never dereferenced
  world.m_pAnswer = pToken;
  dict.InstallFactory(&world, "worldspawn");

  CGameWarningRecorder log;
  // The factory hears the name as the caller spelled it.
  EXPECT_EQ(dict.Create("WORLDSPAWN"), pToken);
  EXPECT_EQ(world.m_Built, std::vector<std::string>{"WORLDSPAWN"});
  dict.Destroy("WorldSpawn", pToken);
  EXPECT_EQ(world.m_Released, std::vector<IServerNetworkable *>{pToken});
  EXPECT_EQ(log.text, "");

  EXPECT_EQ(dict.Create("info_nowhere"), nullptr);
  EXPECT_EQ(dict.Create(nullptr), nullptr);
  dict.Destroy("info_nowhere", pToken);
  EXPECT_EQ(log.text, "Attempted to create unknown entity type info_nowhere!\n"
                      "Attempted to create unknown entity type (null)!\n"
                      "Attempted to destroy unknown entity type info_nowhere!\n");
  EXPECT_EQ(world.m_Built.size(), 1u);
  EXPECT_EQ(world.m_Released.size(), 1u);
}

TEST(EntityFactoryDictionary, InstallationOrderDoesNotChangeTheContents) {
  const std::vector<const char *> names = {"zeta", "Alpha", "beta", "_under", "Gamma", "alpha2"};
  std::vector<CRecordingFactory> factories(names.size());
  CEntityFactoryDictionary forward, backward;
  for (size_t i = 0; i < names.size(); ++i)
    forward.InstallFactory(&factories[i], names[i]);
  for (size_t i = names.size(); i-- > 0;)
    backward.InstallFactory(&factories[i], names[i]);

  // Case-insensitive order: letters fold to lower case, so '_' sorts first.
  const std::vector<std::string> expected = {"_under", "Alpha", "alpha2", "beta", "Gamma", "zeta"};
  EXPECT_EQ(Names(forward), expected);
  EXPECT_EQ(Names(backward), expected);
  for (size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ(forward.FindFactory(names[i]), backward.FindFactory(names[i]));
}

TEST(EntityFactoryDictionary, KeepsADuplicateNameBesideTheFirst) {
  CEntityFactoryDictionary dict;
  CRecordingFactory first, second;
  CGameWarningRecorder log;
  dict.InstallFactory(&first, "light");
  dict.InstallFactory(&second, "LIGHT");
  EXPECT_EQ(log.text, "") << "no message for a duplicate";
  EXPECT_EQ(dict.Count(), 2);
  IEntityFactory *pFound = dict.FindFactory("Light");
  EXPECT_TRUE(pFound == &first || pFound == &second);
}

TEST(EntityFactoryDictionary, ListsNamesAndSizesInDictionaryOrder) {
  CEntityFactoryDictionary dict;
  {
    CGameWarningRecorder log;
    dict.DumpFactoryNames();
    dict.DumpEntitySizes();
    EXPECT_EQ(log.text, "") << "an empty dictionary lists nothing";
  }
  CRecordingFactory small(12), big(1234);
  dict.InstallFactory(&big, "prop_physics");
  dict.InstallFactory(&small, "Info_Target");

  CGameWarningRecorder names;
  dict.DumpFactoryNames();
  EXPECT_EQ(names.text, "Info_Target\nprop_physics\n");
  CGameWarningRecorder sizes;
  dict.DumpEntitySizes();
  EXPECT_EQ(sizes.text, " Info_Target: 12 prop_physics: 1234");
}

// --- The library's table

TEST(EntityClassTable, InstallsEveryMapClassNameOnce) {
  const CEntityFactoryDictionary &dict = *EntityFactoryDictionaryObject();
  const std::vector<std::string> names = Names(dict);
  EXPECT_EQ(names.size(), 425u);
  std::set<std::string> folded;
  for (std::string name : names) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_TRUE(folded.insert(name).second) << name << " installed twice";
  }
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
    return Q_stricmp(a.c_str(), b.c_str()) < 0;
  }));
}

TEST(EntityClassTable, EveryNameBuildsAnEntityAndReleasesIt) {
  CEntityFactoryDictionary &dict = *EntityFactoryDictionaryObject();
  for (const std::string &name : Names(dict)) {
    SCOPED_TRACE(name);
    IEntityFactory *pFactory = dict.FindFactory(name.c_str());
    ASSERT_NE(pFactory, nullptr);
    EXPECT_GE(pFactory->EntitySize(), sizeof(CBaseEntity));
    IServerNetworkable *pNetworkable = dict.Create(name.c_str());
    ASSERT_NE(pNetworkable, nullptr);
    EXPECT_NE(pNetworkable->GetBaseEntity(), nullptr);
    dict.Destroy(name.c_str(), pNetworkable);
  }
}

TEST(EntityClassTable, FindsUnusualSpellingsInAnyCase) {
  IEntityFactoryDictionary *pDict = EntityFactoryDictionary();
  EXPECT_EQ(pDict, EntityFactoryDictionary()) << "built once";
  const struct {
    const char *pLookup;
    const char *pInstalled;
  } cases[] = {
      {"funCBaseFlex", "funCBaseFlex"}, {"funcbaseflex", "funCBaseFlex"}, {"_FIRESMOKE", "_firesmoke"},
      {"_Plasma", "_plasma"},           {"WORLDSPAWN", "worldspawn"},     {"Info_Player_Start", "info_player_start"},
      {"pr7explosion", "pr7explosion"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.pLookup);
    EXPECT_NE(pDict->FindFactory(c.pLookup), nullptr);
    EXPECT_STREQ(pDict->GetCannonicalName(c.pLookup), c.pInstalled);
  }
  EXPECT_EQ(pDict->FindFactory("func_proprespawnzone"), nullptr) << "the table's spelling has the double r";
}

TEST(EntityClassTable, PropRespawnZoneBuildsAPlainBaseEntity) {
  IEntityFactory *pFactory = EntityFactoryDictionary()->FindFactory("func_proprrespawnzone");
  ASSERT_NE(pFactory, nullptr);
  EXPECT_EQ(pFactory->EntitySize(), sizeof(CBaseEntity));
  IServerNetworkable *pNetworkable = EntityFactoryDictionary()->Create("FUNC_PROPRRESPAWNZONE");
  ASSERT_NE(pNetworkable, nullptr);
  CBaseEntity *pEntity = pNetworkable->GetBaseEntity();
  ASSERT_NE(pEntity, nullptr);
  EXPECT_EQ(pEntity->NetworkProp(), pNetworkable);
  EXPECT_EQ(pEntity->GetEFlags() & EFL_NO_THINK_FUNCTION, EFL_NO_THINK_FUNCTION) << "constructed";
  EntityFactoryDictionary()->Destroy("func_proprrespawnzone", pNetworkable);
}

} // namespace
