// The console platform's system service on the desktop: fixed answers by
// position, storage allowed for this game, and the save container names
// made once.
#include "ixboxsystem.h"

#include "basis1/interface.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

IXboxSystem *Xbox() {
  return static_cast<IXboxSystem *>(CreateInterfaceInternal("XboxSystemInterface002", nullptr));
}

TEST(XboxSystem, FixedAnswers) {
  IXboxSystem *p = Xbox();
  ASSERT_NE(p, nullptr);
  const struct {
    int nAnswer;
    int nExpected;
  } cases[] = {
      {p->Op01(), 0}, {p->Op08(), 1},    {p->Op09(), -1},   {p->Op11(0), 0},   {p->Op12(3), 0},
      {p->Op18(), 0}, {p->Op21(), 0},    {p->Op22(), 1260}, {p->Op26(), 1260}, {p->Op27(), 0},
      {p->Op31(), 0}, {p->Op32(), 1260}, {p->Op36(), 1260}, {p->Op38(), 1260}, {p->Op39(), 1260},
      {p->Op40(), 1}, {p->Op46(), 2},    {p->Op48(), 0},    {p->Op49(), 0},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cases[i].nAnswer, cases[i].nExpected) << "case " << i;
  EXPECT_EQ(p->Op07(), 0x40000000u);
  EXPECT_FALSE(p->Op16());

  int result = 5;
  EXPECT_EQ(p->Op03(nullptr, &result), 0);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(p->Op03(nullptr, nullptr), 0);

  unsigned char record[36];
  std::memset(record, 0xAB, sizeof(record));
  EXPECT_EQ(p->Op42(record), 1);
  EXPECT_EQ(record[35], 0);
  uint64_t out64 = 9;
  std::memset(record, 0xAB, sizeof(record));
  EXPECT_EQ(p->Op44(0x01020304u, record, &out64), 0);
  EXPECT_EQ(record[0], 0x04);
  EXPECT_EQ(record[4], 0);
  EXPECT_EQ(out64, 0u);
  uint32_t a = 1, b = 2, source = 77, copy = 0;
  EXPECT_EQ(p->Op43(&a, &b), 0);
  EXPECT_EQ(a + b, 0u);
  EXPECT_EQ(p->Op45(&source, &copy), 0);
  EXPECT_EQ(copy, 77u);
  EXPECT_EQ(p->Op45(nullptr, &copy), 0);
  EXPECT_EQ(copy, 0u);
  uint8_t bytes[64] = {};
  EXPECT_EQ(p->FillRandomBytes(bytes, sizeof(bytes)), 0);
}

TEST(XboxSystem, SaveContainerNamesAreMadeOnce) {
  IXboxSystem *p = Xbox();
  EXPECT_TRUE(p->IsSaveStorageAllowed()) << "only two named games refuse";
  char16_t display[256];
  char container[42];
  p->GetSaveContainerNames("marrowfen", display, 256, container, sizeof(container));
  EXPECT_EQ(std::u16string(display), u"SAVES");
  EXPECT_STREQ(container, "marrowfen_saves");
  p->GetSaveContainerNames("other", display, 256, container, sizeof(container));
  EXPECT_STREQ(container, "marrowfen_saves") << "kept from the first call";
  char small[4];
  p->GetSaveContainerNames("other", display, 3, small, sizeof(small));
  EXPECT_EQ(std::u16string(display), u"SA");
  EXPECT_STREQ(small, "mar");
}

} // namespace
