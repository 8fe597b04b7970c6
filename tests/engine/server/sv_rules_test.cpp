// How protected values are published and announced.
#include "basis1/convar_fixture.h"
#include "server/sv_rules.h"

namespace {

TEST(ServerRules, ProtectedValuesAreHidden) {
  struct Case {
    const char *value;
    int flags;
    const char *published;
    const char *announced;
  };
  const Case cases[] = {
      {"secret", FCVAR_PROTECTED, "1", "***PROTECTED***"},
      {"", FCVAR_PROTECTED, "0", "***PROTECTED***"},
      {"NoNe", FCVAR_PROTECTED, "0", "***PROTECTED***"},
      {"none2", FCVAR_PROTECTED, "1", "***PROTECTED***"},
      {"open", FCVAR_NOTIFY, "open", "open"},
      {"", 0, "", ""},
  };
  for (const Case &c : cases) {
    ConVar var("test_rule", c.value, c.flags);
    EXPECT_STREQ(SV_GetPublishedRuleValue(var), c.published) << c.value;
    EXPECT_STREQ(SV_GetAnnouncedValue(var), c.announced) << c.value;
  }
}

} // namespace
