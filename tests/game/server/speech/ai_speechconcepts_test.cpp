// The ally speech concept table: its rows, categories and speak-once rule.
#include "speech/ai_speechconcepts.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(AllySpeechConcepts, TableHoldsEightyRowsByCategory) {
  ASSERT_EQ(AllySpeechConcepts::Count(), 80);
  int perCategory[3] = {}, once = 0;
  for (int i = 0; i < AllySpeechConcepts::Count(); ++i) {
    const ConceptInfo_t &row = AllySpeechConcepts::Row(i);
    ++perCategory[row.category];
    once += (row.flags & AICF_SPEAK_ONCE) ? 1 : 0;
    EXPECT_EQ(AllySpeechConcepts::Find(row.m_Concept), &row) << row.m_Concept.GetStringConcept();
  }
  EXPECT_EQ(perCategory[SPEECH_IDLE], 8);
  EXPECT_EQ(perCategory[SPEECH_IMPORTANT], 65);
  EXPECT_EQ(perCategory[SPEECH_PRIORITY], 7);
  EXPECT_EQ(once, 4);
  EXPECT_EQ(std::string(AllySpeechConcepts::Row(0).m_Concept.GetStringConcept()), "TLK_ANSWER");
  EXPECT_EQ(std::string(AllySpeechConcepts::Row(79).m_Concept.GetStringConcept()),
            "TLK_PASSENGER_NEW_RADAR_CONTACT");
}

TEST(AllySpeechConcepts, CategoryAndSpeakOnceRule) {
  struct Case {
    const char *name;
    ConceptCategory_t category;
    bool allowedWhenSpoken;
  } cases[] = {
      {"TLK_HELLO", SPEECH_IDLE, false},       {"TLK_ANSWER", SPEECH_IMPORTANT, true},
      {"TLK_MORTAL", SPEECH_IMPORTANT, false}, {"TLK_DANGER", SPEECH_PRIORITY, true},
      {"lead_fail", SPEECH_IMPORTANT, true},   {"TLK_NOT_IN_TABLE", SPEECH_IDLE, true},
  };
  for (const Case &c : cases) {
    const AIConcept_t aiConcept(c.name);
    EXPECT_EQ(AllySpeechConcepts::Category(aiConcept), c.category) << c.name;
    EXPECT_TRUE(AllySpeechConcepts::AllowedByHistory(aiConcept, false)) << c.name;
    EXPECT_EQ(AllySpeechConcepts::AllowedByHistory(aiConcept, true), c.allowedWhenSpoken) << c.name;
  }
}

} // namespace
