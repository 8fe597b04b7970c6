// The sound operator types registered at load, and the logging channels of
// the engine's areas with their flags, severities, colours and tags.
#include "audio/sos_system.h"
#include "host/engine_logchannels.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

TEST(SoundOperatorSystem, HoldsTheThirtyOperatorTypes) {
  const CSosOperatorSystem &system = *GetSoundOperatorSystem();
  EXPECT_EQ(system.GetOperatorTypeCount(), 30);
  std::set<std::string> keywords;
  for (int i = system.FirstOperatorType(); i != CSosOperatorSystem::InvalidOperatorType();
       i = system.NextOperatorType(i)) {
    const char *pKeyword = system.GetOperatorTypeKeyword(i);
    keywords.insert(pKeyword);
    // Each prototype is filed under its own keyword.
    const CSosOperator *pPrototype = system.FindOperatorType(pKeyword);
    ASSERT_NE(pPrototype, nullptr) << pKeyword;
    EXPECT_STREQ(pPrototype->GetTypeKeyword(), pKeyword);
  }
  EXPECT_EQ(keywords.size(), 30u);
  for (const char *pKeyword : {"sys_block_entries", "iterate_merge_speakers", "util_print_float"})
    EXPECT_EQ(keywords.count(pKeyword), 1u) << pKeyword;
  EXPECT_EQ(system.FindOperatorType("no_such_operator"), nullptr);
}

TEST(EngineLoggingChannels, CarryTheirFlagsSeveritiesColoursAndTags) {
  const struct {
    const char *name;
    int flags;
    LoggingSeverity_t minimum;
    std::vector<const char *> tags;
  } cases[] = {
      {"SoundOperatorSystem", LCF_CONSOLE_ONLY, LS_MESSAGE, {"SoundOperatorSystem"}},
      {"SndOperators", LCF_CONSOLE_ONLY, LS_MESSAGE, {"SndOperators", "SND"}},
      {"DownloadManager", 0, LS_MESSAGE, {}},
      {"StaticPropManager", 0, LS_ERROR, {}},
      {"ServerLog", LCF_DO_NOT_ECHO, LS_MESSAGE, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const LoggingChannelID_t id = LoggingSystem_FindChannel(c.name);
    ASSERT_TRUE(LoggingSystem_IsValidChannelID(id));
    EXPECT_EQ(LoggingSystem_GetChannelFlags(id), c.flags);
    EXPECT_EQ(LoggingSystem_GetChannelSpewLevel(id), c.minimum);
    const Color colour = LoggingSystem_GetChannelColor(id);
    EXPECT_EQ(colour.GetRawColor(), UNSPECIFIED_LOGGING_COLOR.GetRawColor());
    ASSERT_EQ(LoggingSystem_GetChannelTagCount(id), int(c.tags.size()));
    for (const char *pTag : c.tags)
      EXPECT_TRUE(LoggingSystem_HasTag(id, pTag)) << pTag;
  }
}

} // namespace
