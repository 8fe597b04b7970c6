// The cheat-code list and whole-file checksums.
#include "host/cheatcodes.h"

#include "engine/console/console_test_util.h"

#include <random>
#include <string>

namespace {

class CheatCodesTest : public EngineConsoleTest {
protected:
  void TearDown() override {
    CheatCodes_Shutdown();
    EngineConsoleTest::TearDown();
  }
  ScratchFolder m_Game;
};

TEST_F(CheatCodesTest, LoadsBothFilesInOrder) {
  m_Game.Write("scripts/cheatcodes.txt",
               "cheat_codes\n{\n"
               "  \"god\" { \"dev\" \"1\" \"command\" \"god\" \"code\" \"G\" \"code\" \"O\" }\n"
               "  \"silent\" { \"code\" \"S\" }\n"
               "}\n");
  m_Game.Write(
      "scripts/mod_cheatcodes.txt",
      "cheat_codes { \"" + std::string(40, 'n') + "\" { \"command\" \"" + std::string(200, 'c') +
          "\" \"code\" \"A\" \"code\" \"B\" \"code\" \"C\" \"code\" \"D\" \"code\" \"E\" \"code\" \"F\" "
          "\"code\" \"G\" \"code\" \"H\" \"code\" \"I\" \"code\" \"J\" \"code\" \"K\" \"Code\" \"L\" } }\n");
  g_pFullFileSystem->AddSearchPath(m_Game.Path().c_str(), "GAME");
  CheatCodes_Init();
  ASSERT_EQ(CheatCodes_Count(), 3);

  const CheatCodeData_t &god = CheatCodes_Get(0);
  EXPECT_STREQ(god.szName, "god");
  EXPECT_TRUE(god.bDevOnly);
  EXPECT_STREQ(god.szCommand, "god");
  ASSERT_EQ(god.iCodeLength, 2);
  EXPECT_EQ(god.pButtonCodes[0], Key_CodeForName("G"));
  EXPECT_EQ(god.pButtonCodes[1], Key_CodeForName("O"));

  EXPECT_STREQ(CheatCodes_Get(1).szCommand, "echo \"Cheat code has no command!\"");
  EXPECT_FALSE(CheatCodes_Get(1).bDevOnly);

  const CheatCodeData_t &longOne = CheatCodes_Get(2);
  EXPECT_EQ(std::string(longOne.szName), std::string(31, 'n'));
  EXPECT_EQ(std::string(longOne.szCommand), std::string(127, 'c'));
  EXPECT_EQ(longOne.iCodeLength, CHEAT_CODE_MAX_LEN); // cut to the record's room; "Code" is not "code"
  EXPECT_EQ(longOne.pButtonCodes[9], Key_CodeForName("J"));

  CheatCodes_Shutdown();
  EXPECT_EQ(CheatCodes_Count(), 0);
}

TEST_F(CheatCodesTest, MissingFilesAddNothing) {
  g_pFullFileSystem->AddSearchPath(m_Game.Path().c_str(), "GAME");
  CheatCodes_Init();
  EXPECT_EQ(CheatCodes_Count(), 0);
}

TEST_F(CheatCodesTest, TruncatedAndRandomTextSurvives) {
  const std::string good =
      "cheat_codes { \"a\" { \"dev\" \"1\" \"command\" \"x\" \"code\" \"A\" } \"b\" { } }";
  for (size_t cut = 0; cut <= good.size(); ++cut)
    CheatCodes_LoadFromBuffer("cut", good.substr(0, cut).c_str());
  std::mt19937 random(1234);
  for (int i = 0; i < 300; ++i) {
    std::string text = good;
    for (int flips = 0; flips < 4; ++flips)
      text[random() % text.size()] = char(1 + random() % 255);
    CheatCodes_LoadFromBuffer("random", text.c_str());
  }
  for (int i = 0; i < CheatCodes_Count(); ++i) {
    const CheatCodeData_t &cheat = CheatCodes_Get(i);
    EXPECT_LE(cheat.iCodeLength, CHEAT_CODE_MAX_LEN);
    EXPECT_LT(strlen(cheat.szName), sizeof(cheat.szName));
  }
}

TEST_F(CheatCodesTest, CrcFile) {
  m_Game.Write("empty.bin", "");
  m_Game.Write("check.txt", "123456789");
  std::string big(200000, '\0');
  for (size_t i = 0; i < big.size(); ++i)
    big[i] = char(i * 7);
  m_Game.Write("big.bin", big);
  g_pFullFileSystem->AddSearchPath(m_Game.Path().c_str(), "GAME");

  CRC32_t crc = 0;
  ASSERT_TRUE(CRC_File(&crc, "empty.bin"));
  CRC32_t initial;
  CRC32_Init(&initial);
  EXPECT_EQ(crc, initial);

  ASSERT_TRUE(CRC_File(&crc, "check.txt"));
  EXPECT_EQ(CRC32_Final(crc), 0xCBF43926u); // the published check value

  ASSERT_TRUE(CRC_File(&crc, "big.bin"));
  CRC32_t whole;
  CRC32_Init(&whole);
  CRC32_ProcessBuffer(&whole, big.data(), int(big.size()));
  EXPECT_EQ(crc, whole);

  EXPECT_FALSE(CRC_File(&crc, "missing.bin"));
}

} // namespace
