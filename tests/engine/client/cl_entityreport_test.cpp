// The entity report: what is recorded and when, the shortened class names,
// the highlight after an event, and which lines the report lays out where.
#include "engine/console/console_fixture.h"

#include "client/cl_entityreport.h"
#include "host/host_frame.h"

#include "basis1/convar.h"
#include "icvar.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace {

class EntityReportTest : public EngineCommandTest {
protected:
  void SetUp() override {
    EngineCommandTest::SetUp();
    m_flSavedTime = std::exchange(host_elapsed, 10.0f);
    CL_ResetEntityBits();
    s_Entities.clear();
  }
  void TearDown() override {
    Run("cl_entityreport 0");
    CL_ResetEntityBits();
    host_elapsed = m_flSavedTime;
    EngineCommandTest::TearDown();
  }
  static EntityReportEntity EntityAt(int i) {
    auto it = s_Entities.find(i);
    return it == s_Entities.end() ? EntityReportEntity{} : it->second;
  }
  static std::map<int, EntityReportEntity> s_Entities;
  float m_flSavedTime = 0.0f;
};
std::map<int, EntityReportEntity> EntityReportTest::s_Entities;

TEST_F(EntityReportTest, EventsAreRecordedOnlyWhileTheReportIsOn) {
  CL_RecordAddEntity(3);
  EXPECT_EQ(CL_GetEntityReportRecord(3), nullptr);
  CL_RecordEntityBits(3, 80); // its callers check the setting
  ASSERT_NE(CL_GetEntityReportRecord(3), nullptr);
  EXPECT_EQ(CL_GetEntityReportRecord(3)->flags, 0);

  Run("sv_cheats 1; cl_entityreport 1");
  CL_RecordAddEntity(3);
  EXPECT_EQ(CL_GetEntityReportRecord(3)->flags, ENTITY_REPORT_CREATED);
  EXPECT_FLOAT_EQ(CL_GetEntityReportRecord(3)->effectEndTime, 11.5f);
  CL_RecordDeleteEntity(5, reinterpret_cast<ClientClass *>(0x10));
  EXPECT_EQ(CL_GetEntityReportRecord(5)->flags, ENTITY_REPORT_DELETED);
  EXPECT_EQ(CL_GetEntityReportRecord(4)->flags, 0); // grown with empty records
  CL_RecordLeavePVS(2048);
  CL_RecordEntityBits(4096, 5);
  EXPECT_EQ(CL_GetEntityReportRecord(2048), nullptr);
  CL_ResetEntityBits();
  EXPECT_EQ(CL_GetEntityReportRecord(3), nullptr);
}

TEST_F(EntityReportTest, BitsKeepARunningAverageAndATwoSecondPeak) {
  CL_RecordEntityBits(1, 100);
  const EntityReportRecord *pRecord = CL_GetEntityReportRecord(1);
  EXPECT_FLOAT_EQ(pRecord->average, 100.0f * (1.0f - 0.95f));
  EXPECT_EQ(pRecord->peak, 100);
  host_elapsed = 11.0f;
  CL_RecordEntityBits(1, 40);
  EXPECT_EQ(pRecord->peak, 100);
  EXPECT_EQ(pRecord->bits, 40);
  host_elapsed = 12.0f; // the peak restarts
  CL_RecordEntityBits(1, 40);
  EXPECT_EQ(pRecord->peak, 40);
}

TEST(EntityReportNames, VowelsGoWhileTheNameIsLong) {
  const struct {
    int m_nMax;
    const char *m_pName;
    const char *m_pShort;
  } cases[] = {
      {14, "CBaseAnimating", "baseanimating"},
      {13, "CBaseAnimating", "bseanimating"},
      {12, "CBaseAnimating", "bsanimating"},
      {3, "World", "wrld"},
      {20, "Camera", "amera"}, // any leading C goes
      {20, "World", "world"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(CL_EntityReportShortenName(c.m_nMax, c.m_pName), c.m_pShort) << c.m_pName << " " << c.m_nMax;
}

TEST(EntityReportEffect, ThreeWavesOnTheEventsChannels) {
  EntityReportRecord record;
  record.effectEndTime = 1.5f;
  const struct {
    int m_nFlags;
    float m_flNow;
    int r, g, b;
  } cases[] = {
      {ENTITY_REPORT_CREATED, 1.5f, 200, 255, 100},    // ended: unchanged
      {ENTITY_REPORT_CREATED, 0.0f, 200, 191, 100},    // the wave's start: v = 0
      {ENTITY_REPORT_LEFT_PVS, 0.375f, 100, 255, 100}, // three quarters of a wave: v = -1
      {ENTITY_REPORT_DELETED, 0.375f, 100, 127, 178},  // blue, below the middle, is mirrored
  };
  for (const auto &c : cases) {
    record.flags = c.m_nFlags;
    int r = 200, g = 255, b = 100;
    CL_EntityReportApplyEffect(record, c.m_flNow, r, g, b);
    EXPECT_EQ(r, c.r) << c.m_nFlags << " " << c.m_flNow;
    EXPECT_EQ(g, c.g) << c.m_nFlags << " " << c.m_flNow;
    EXPECT_EQ(b, c.b) << c.m_nFlags << " " << c.m_flNow;
  }
}

TEST_F(EntityReportTest, LayoutStartsAtTheSettingAndDropsEndedTrailingDeletions) {
  Run("sv_cheats 1; cl_entityreport 1");
  for (int i = 0; i < 8; ++i)
    CL_RecordEntityBits(i, 8 * 50);
  s_Entities[0] = {true, "CWorld", false};
  s_Entities[3] = {true, "CBaseAnimating", true};
  s_Entities[5] = {true, "CSprite", false};
  CL_RecordDeleteEntity(7, nullptr); // highlighted until 11.5
  auto lines = CL_LayoutEntityReport(640, 480, 10, 10.0f, EntityAt);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, "0 world");
  EXPECT_EQ(lines[1].text, "3 baseanimating");
  EXPECT_EQ((std::vector<int>{lines[1].r, lines[1].g, lines[1].b}), (std::vector<int>{255, 150, 100}));
  EXPECT_FALSE(lines[1].hasGraph); // dormant
  EXPECT_EQ(lines[2].y, 5 + 2 * 10);
  EXPECT_TRUE(lines[2].hasGraph);
  EXPECT_EQ(lines[2].graphRight, 103);
  EXPECT_EQ(lines[2].graphLeft, 83);
  EXPECT_FLOAT_EQ(lines[2].bitsFraction, 0.5f);

  Run("cl_entityreport 5");
  lines = CL_LayoutEntityReport(640, 480, 10, 10.0f, EntityAt);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].index, 5);
  EXPECT_EQ(lines[0].y, 5);
}

TEST_F(EntityReportTest, LayoutWrapsIntoColumnsAndStopsAtTheEdge) {
  for (int i = 0; i < 40; ++i) {
    CL_RecordEntityBits(i, 0);
    s_Entities[i] = {true, "CThing", false};
  }
  // Rows at y 5..45 fit 55 pixels of 10-pixel rows; two 100-pixel columns
  // fit 210.
  const auto lines = CL_LayoutEntityReport(210, 55, 10, 10.0f, EntityAt);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[4].y, 45);
  EXPECT_EQ(lines[5].x, 105);
  EXPECT_EQ(lines[5].y, 5);
}

} // namespace
