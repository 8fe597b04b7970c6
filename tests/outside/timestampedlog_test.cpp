// The start-up timing log writes one line per call to the chosen file.
#include "basis0/dbg.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

TEST(TimestampedLog, LinesCarryTotalAndDeltaTimes) {
  char path[] = "/tmp/quarn_tslogXXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  COM_TimestampedLogSetFile(path);
  COM_TimestampedLog("first %d", 1);
  COM_TimestampedLog("second");
  COM_TimestampedLogSetFile(nullptr);
  COM_TimestampedLog("not written");
  COM_TimestampedLogSetFile("");

  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  unlink(path);
  ASSERT_EQ(lines.size(), 2u);
  double total[2], delta[2];
  char text[2][32];
  for (int i = 0; i < 2; ++i)
    ASSERT_EQ(sscanf(lines[i].c_str(), "%lf / %lf:  %31[^\n]", &total[i], &delta[i], text[i]), 3) << lines[i];
  EXPECT_STREQ(text[0], "first 1");
  EXPECT_STREQ(text[1], "second");
  EXPECT_LE(total[0], total[1]);
  EXPECT_GE(delta[1], 0.0);
  EXPECT_NEAR(total[1] - total[0], delta[1], 2e-4); // both printed to 4 places
}

} // namespace
