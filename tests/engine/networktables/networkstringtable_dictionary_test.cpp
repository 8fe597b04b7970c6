// Map string dictionaries: reading the dictionary file, finding a map's
// dictionary and its fallbacks through the file system, the CRC check, and
// rebuilding the dictionary into the map through the map packer.
#include "engine/console/console_fixture.h"
#include "net/net_cvars.h"
#include "networktables/networkstringtable_dictionarymanager.h"
#include "networkstringtable_test_util.h"

#include <string>

using stringtable_test::Captured;

namespace {

std::string Texts(int count, const char *pStem = "models/t") {
  std::string bytes;
  for (int i = 0; i < count; ++i)
    bytes += pStem + std::to_string(i) + ".mdl" + '\0';
  return bytes;
}

class StringTableDictionaryTest : public EngineCommandTest {
protected:
  void SetUp() override {
    EngineCommandTest::SetUp();
    stringtable_test::ResetHostErrors();
    g_pStringTableDictionary->Reset();
  }
  void TearDown() override {
    stringtable_usedictionaries.SetValue(0);
    g_pStringTableDictionary->Reset();
    EngineCommandTest::TearDown();
  }
  CNetworkStringTableDictionaryManager &Dictionary() { return *g_pStringTableDictionary; }
};

} // namespace

TEST_F(StringTableDictionaryTest, IndexBitsFollowTheNumberOfTexts) {
  struct Case {
    int texts, bits;
  } const cases[] = {{0, 1}, {1, 1}, {2, 2}, {1000, 10}, {1023, 10}, {1024, 11}};
  for (const Case &c : cases) {
    const std::string bytes = Texts(c.texts);
    Dictionary().LoadFromBuffer(bytes.data(), int(bytes.size()));
    EXPECT_EQ(Dictionary().GetNumStrings(), c.texts);
    EXPECT_EQ(Dictionary().GetEncodeBits(), c.bits) << c.texts;
  }
}

TEST_F(StringTableDictionaryTest, EmptyTextsTakeNoIndexAndLookupsIgnoreCaseAndSlashes) {
  const std::string bytes = std::string("models/props/chair.mdl") + '\0' + '\0' + "sound/a.wav" + '\0' +
                            std::string(300, 'x'); // the last text has no zero and is cut to 259
  Dictionary().LoadFromBuffer(bytes.data(), int(bytes.size()));
  ASSERT_EQ(Dictionary().GetNumStrings(), 3);
  EXPECT_STREQ(Dictionary().GetString(1), "sound/a.wav");
  EXPECT_EQ(strlen(Dictionary().GetString(2)), 259u);
  EXPECT_EQ(Dictionary().Lookup("Models\\Props\\Chair.mdl"), 0);
  EXPECT_EQ(Dictionary().Lookup("SOUND/A.WAV"), 1);
  EXPECT_EQ(Dictionary().Lookup("models/props/table.mdl"), -1);
  EXPECT_EQ(Dictionary().GetString(3), nullptr);
  EXPECT_NE(Dictionary().GetCRC(), 0u);
}

TEST_F(StringTableDictionaryTest, AMapFindsItsDictionaryOrWarnsAboutFallbacks) {
  WriteGameFile("maps/a.bsp", "map");
  WriteGameFile("maps/a.stringtable_dictionary.dct", Texts(4));
  WriteGameFile("maps/b.bsp", "map");
  WriteGameFile("maps/b.stringtable_dictionary_fallback.dct", Texts(2));
  WriteGameFile("reslists/c.dict", Texts(3));

  // Off: nothing is read, the CRC is 0 and nothing is said.
  WriteGameFile("maps/z.stringtable_dictionary.dct", Texts(4));
  std::string said = Captured([&] { EXPECT_TRUE(Dictionary().OnLevelLoadStart("z", nullptr)); });
  EXPECT_EQ(Dictionary().GetCRC(), 0u);
  EXPECT_EQ(said, "");

  stringtable_usedictionaries.SetValue(1);
  struct Case {
    const char *map;
    int texts;
    bool bFallback;
    const char *warning; // null: none
  } const cases[] = {
      {"a", 4, false, nullptr},
      {"b", 2, true, "Map b using default stringtable dictionary, don't ship this way!!!"},
      {"c", 3, true, "Map c using fallback stringtable dictionary, don't ship this way!!!"},
      {"d", 0, false, "Map d missing stringtable dictionary, don't ship this way!!!"},
  };
  for (const Case &c : cases) {
    said = Captured([&] { EXPECT_TRUE(Dictionary().OnLevelLoadStart(c.map, nullptr)); });
    EXPECT_EQ(Dictionary().GetNumStrings(), c.texts) << c.map;
    EXPECT_EQ(Dictionary().IsFallbackInUse(), c.bFallback) << c.map;
    if (c.warning) {
      EXPECT_NE(said.find(c.warning), std::string::npos) << said;
      EXPECT_NE(said.find("Run with -stringtables on the command line or convar"), std::string::npos);
    } else {
      EXPECT_EQ(said, "") << c.map;
    }
  }

  // The client checks the server's CRC; the same map is not read again.
  Captured([&] { Dictionary().OnLevelLoadStart("a", nullptr); });
  const uint32 crc = Dictionary().GetCRC();
  WriteGameFile("maps/a.stringtable_dictionary.dct", Texts(9));
  EXPECT_TRUE(Dictionary().OnLevelLoadStart("a", &crc));
  const uint32 wrong = crc + 1;
  EXPECT_FALSE(Dictionary().OnLevelLoadStart("a", &wrong));
  EXPECT_EQ(Dictionary().GetNumStrings(), 4);
}

TEST_F(StringTableDictionaryTest, AMapDictionaryShortensFileNameTables) {
  WriteGameFile("maps/a.bsp", "map");
  WriteGameFile("maps/a.stringtable_dictionary.dct", Texts(100, "models/props_junk/crate_"));
  stringtable_usedictionaries.SetValue(1);
  ASSERT_TRUE(Dictionary().OnLevelLoadStart("a", nullptr));

  CNetworkStringTableContainer server(true);
  server.AllowCreation(true);
  auto *pTable =
      static_cast<CNetworkStringTable *>(server.CreateStringTable("modelprecache", 128, 0, 0, true));
  for (int i = 0; i < 100; ++i)
    pTable->AddString(true, ("models/props_junk/crate_" + std::to_string(i) + ".mdl").c_str());

  uint8 bytes[16384];
  bf_write withDictionary(bytes, sizeof(bytes));
  pTable->WriteUpdate(nullptr, withDictionary, -1);
  stringtable_usedictionaries.SetValue(0);
  bf_write withoutDictionary(bytes, sizeof(bytes));
  pTable->WriteUpdate(nullptr, withoutDictionary, -1);
  // Consecutive dictionary indices cost 2 bits a text instead of characters.
  EXPECT_LT(withDictionary.GetNumBitsWritten() * 5, withoutDictionary.GetNumBitsWritten());
}

TEST_F(StringTableDictionaryTest, ARebuiltDictionaryIsWrittenIntoTheMapWhenItIsReleased) {
  WriteGameFile("maps/a.bsp", "map");
  WriteGameFile("maps/a.stringtable_dictionary_fallback.dct", Texts(1));
  CNetworkStringTableContainer server(true);
  server.AllowCreation(true);
  INetworkStringTable *pModels = server.CreateStringTable("modelprecache", 16, 0, 0, true);
  INetworkStringTable *pOther = server.CreateStringTable("other", 16);
  pModels->AddString(true, "models/a.mdl");
  pModels->AddString(true, "");
  pModels->AddString(true, "models/b.mdl");
  pOther->AddString(true, "not a file");

  std::string said = Captured([&] { server.CreateDictionary("nomap"); });
  EXPECT_NE(said.find("Can't recreate dictionary for maps/nomap.bsp, file must be writable!!!"),
            std::string::npos)
      << said;

  said = Captured([&] {
    server.CreateDictionary("a");
    Dictionary().OnBSPFullyUnloaded();
  });
  EXPECT_NE(said.find("Creating dictionary a"), std::string::npos) << said;
  if (said.find("Can't load mappacker.dll") != std::string::npos)
    GTEST_SKIP() << "the map packer module is not beside this test program";
  EXPECT_NE(said.find("Updated stringtable dictionary saved to maps/a.bsp"), std::string::npos) << said;
  EXPECT_EQ(ReadGameFile("maps/a.stringtable_dictionary.dct"),
            std::string("models/a.mdl") + '\0' + "models/b.mdl" + '\0');
  EXPECT_FALSE(GameFileExists("maps/a.stringtable_dictionary_fallback.dct"));

  // Nothing is pending any more.
  said = Captured([&] { Dictionary().OnBSPFullyUnloaded(); });
  EXPECT_EQ(said, "");
}

TEST_F(StringTableDictionaryTest, ConsoleCommands) {
  EXPECT_NE(Run("stringtabledictionary").find("stringtabledictionary: only valid when running a map"),
            std::string::npos);
  networkStringTableContainerServer->AllowCreation(true);
  networkStringTableContainerServer->CreateStringTable("dumped", 4)->AddString(true, "entry");
  networkStringTableContainerServer->AllowCreation(false);
  const std::string said = Run("dumpstringtables");
  networkStringTableContainerServer->RemoveAllTables();
  EXPECT_NE(said.find("Table dumped\n  1/4 items\n   0 : entry\n"), std::string::npos) << said;
}
