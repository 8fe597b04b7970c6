// What the library sets up at load, before the engine first calls it: its
// logging channels, with their settings and tags.
#include "basis0/logging.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(LoadTimeSingletons, LoggingChannelsWithTheirSettings) {
  struct Case {
    const char *name;
    int flags;
    LoggingSeverity_t severity;
    const char *tag; // the one tag, or null for none
  } cases[] = {
      {"ScriptVM", 1, LS_WARNING, nullptr},
      {"SndEmitKit", 1, LS_MESSAGE, "SndEmitKit"},
  };
  for (const Case &c : cases) {
    const LoggingChannelID_t id = LoggingSystem_FindChannel(c.name);
    ASSERT_TRUE(LoggingSystem_IsValidChannelID(id)) << c.name;
    EXPECT_EQ(LoggingSystem_GetChannelFlags(id), c.flags) << c.name;
    EXPECT_EQ(LoggingSystem_GetChannelSpewLevel(id), c.severity) << c.name;
    ASSERT_EQ(LoggingSystem_GetChannelTagCount(id), c.tag ? 1 : 0) << c.name;
    if (c.tag)
      EXPECT_STREQ(LoggingSystem_GetChannelTag(id, 0), c.tag);
  }
  // Registered by basis0 first: the library's registration finds it.
  EXPECT_EQ(LoggingSystem_FindChannel("DeveloperVerbose"), LOG_DEVELOPER_VERBOSE);
}

} // namespace
