// Path tools: both slash kinds, backslash written.
#include "basis1/strtools.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

TEST(PathTools, IsAbsolutePath) {
  EXPECT_TRUE(Q_IsAbsolutePath("c:\\dir"));
  EXPECT_TRUE(Q_IsAbsolutePath("x:"));
  EXPECT_TRUE(Q_IsAbsolutePath("/usr"));
  EXPECT_TRUE(Q_IsAbsolutePath("\\dir"));
  EXPECT_FALSE(Q_IsAbsolutePath("dir\\c:"));
  EXPECT_FALSE(Q_IsAbsolutePath(":x"));
  EXPECT_FALSE(Q_IsAbsolutePath("c"));
  EXPECT_FALSE(Q_IsAbsolutePath(""));
  EXPECT_FALSE(Q_IsAbsolutePath(nullptr));
}

} // namespace
