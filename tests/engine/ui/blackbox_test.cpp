// The black box as the game libraries reach it by name and as the console
// drives it: per-type limits, the record format, type matching by name and
// the "blackbox" switch.
#include "ui/blackbox.h"

#include "iblackbox.h"

#include "basis1/convar.h"
#include "basis1/interface.h"
#include "engine/console/console_fixture.h"
#include "icvar.h"

#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace {

constexpr unsigned int kMCD = 0, kWAV = 1, kBOT = 2;

class BlackBoxTest : public EngineCommandTest {
protected:
  void SetUp() override {
    EngineCommandTest::SetUp();
    m_pBox = static_cast<IBlackBox *>(CreateInterfaceInternal("BlackBoxVersion001", nullptr));
    ASSERT_NE(m_pBox, nullptr);
    ASSERT_EQ(m_pBox, BlackBox());
    for (unsigned int type = 0; type < 3; ++type) {
      m_pBox->Flush(type);
      m_pBox->SetLimit(type, 16);
    }
    Switch()->SetValue(1);
  }
  void TearDown() override {
    Switch()->SetValue(1);
    EngineCommandTest::TearDown();
  }

  static ConVar *Switch() { return g_pCVar->FindVar("blackbox"); }

  // The text after the time stamp of a record.
  std::string Text(unsigned int type, unsigned int index) {
    const char *pLine = m_pBox->Get(type, index);
    if (!pLine)
      return "<null>";
    std::cmatch match;
    if (!std::regex_match(pLine, match, std::regex(R"(\[\d\d:\d\d:\d+\.\d{3}\]: (.*))")))
      return std::string("<bad format> ") + pLine;
    return match[1].str();
  }

  IBlackBox *m_pBox = nullptr;
};

TEST_F(BlackBoxTest, EachTypeKeepsItsNewestRecordsUpToItsLimit) {
  for (int i = 1; i <= 17; ++i)
    m_pBox->Record(kWAV, ("sound" + std::to_string(i)).c_str());
  EXPECT_EQ(m_pBox->Count(kWAV), 16);
  EXPECT_EQ(Text(kWAV, 0), "sound2") << "the oldest went";
  EXPECT_EQ(Text(kWAV, 15), "sound17");
  EXPECT_EQ(m_pBox->Count(kMCD), 0) << "types are separate";

  // A lowered limit drops one record per new one, never the backlog at once.
  m_pBox->SetLimit(kWAV, 4);
  m_pBox->Record(kWAV, "sound18");
  EXPECT_EQ(m_pBox->Count(kWAV), 16);
  m_pBox->SetLimit(kBOT, 0);
  m_pBox->Record(kBOT, "dropped at once");
  EXPECT_EQ(m_pBox->Count(kBOT), 0);

  m_pBox->Flush(kWAV);
  EXPECT_EQ(m_pBox->Count(kWAV), 0);
}

TEST_F(BlackBoxTest, InvalidTypesAnswerNothing) {
  EXPECT_EQ(m_pBox->GetTypeCount(), 3);
  const char *kNames[] = {"MCD", "WAV", "BOT"};
  for (unsigned int type = 0; type < 3; ++type)
    EXPECT_STREQ(m_pBox->GetTypeName(type), kNames[type]);
  m_pBox->Record(kMCD, "one");
  for (unsigned int bad : {3u, 100u, 0xFFFFFFFFu}) {
    EXPECT_EQ(m_pBox->Count(bad), -1);
    EXPECT_EQ(m_pBox->Get(bad, 0), nullptr);
    EXPECT_EQ(m_pBox->GetTypeName(bad), nullptr);
    EXPECT_EQ(m_pBox->SetLimit(bad, 2), bad);
    m_pBox->Flush(bad);
    m_pBox->Record(bad, "x");
  }
  EXPECT_EQ(m_pBox->Get(kMCD, 1), nullptr) << "past the last record";
  EXPECT_EQ(m_pBox->Count(kMCD), 1);
}

TEST_F(BlackBoxTest, RecordingByNameMatchesTheTypeIgnoringCase) {
  BlackBox_Record("wav", "%s-%d", "door", 3);
  BlackBox_Record("Bot", "plain");
  testing::internal::CaptureStdout();
  BlackBox_Record("zap", "lost");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Invalid blackbox type: zap\n");
  EXPECT_EQ(Text(kWAV, 0), "door-3");
  EXPECT_EQ(Text(kBOT, 0), "plain");

  // Long text is cut at 1023 characters.
  const std::string longText(2000, 'x');
  BlackBox_Record("MCD", "%s", longText.c_str());
  EXPECT_EQ(Text(kMCD, 0), std::string(1023, 'x'));
}

TEST_F(BlackBoxTest, ConsoleCommandsRecordVerbatimAndDumpInOrder) {
  Run("blackbox_record WAV %s%n%d\n"); // data, never a format
  Run("blackbox_record bot\n");        // no message: an empty one
  Run("blackbox_record BOT a b\n");    // one token only
  EXPECT_EQ(m_pBox->Count(kWAV), 1);
  EXPECT_EQ(Text(kWAV, 0), "%s%n%d");
  ASSERT_EQ(m_pBox->Count(kBOT), 2);
  EXPECT_EQ(Text(kBOT, 0), "");
  EXPECT_EQ(Text(kBOT, 1), "a");
  EXPECT_EQ(Run("blackbox_record\n"),
            "Insufficient arguments to blackbox_record. Usage: blackbox_record <type> <message>\n");

  const std::string dump = Run("blackbox_dump\n");
  EXPECT_TRUE(std::regex_match(dump, std::regex(R"(WAV\[1\]: \[[^\n]*\]: %s%n%d\n)"
                                                R"(BOT\[1\]: \[[^\n]*\]: \n)"
                                                R"(BOT\[2\]: \[[^\n]*\]: a\n)")))
      << dump;
}

TEST_F(BlackBoxTest, SwitchedOffNothingIsRecordedOrPrinted) {
  Switch()->SetValue(0);
  m_pBox->Record(kWAV, "x");
  BlackBox_Record("nosuchtype", "x");
  EXPECT_EQ(Run("blackbox_record\n"), "");
  EXPECT_EQ(Run("blackbox_record WAV x\n"), "");
  EXPECT_EQ(m_pBox->Count(kWAV), 0);
}

} // namespace
