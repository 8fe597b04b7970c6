// The pure-server whitelist: which rule decides a file (the one written
// last), the fully pure mode, the transfer form and the listing.
#include "content/purewhitelist.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

struct Rule {
  const char *pattern;
  bool bAllowFromDisk, bCheckCRC;
};

CPureServerWhitelist *Make(std::initializer_list<Rule> rules) {
  CPureServerWhitelist *pWhitelist = CPureServerWhitelist::Create(nullptr);
  for (const Rule &rule : rules)
    EXPECT_TRUE(pWhitelist->AddRule(rule.pattern, rule.bAllowFromDisk, rule.bCheckCRC)) << rule.pattern;
  return pWhitelist;
}

struct Answers {
  bool bFromDisk, bMustMatch;
  bool operator==(const Answers &) const = default;
};

Answers Ask(CPureServerWhitelist *pWhitelist, const char *pPath) {
  IFileList *pAllow = pWhitelist->GetAllowFromDiskList();
  IFileList *pMatch = pWhitelist->GetForceMatchList();
  const Answers answers{pAllow->IsFileInList(pPath), pMatch->IsFileInList(pPath)};
  pAllow->Release();
  pMatch->Release();
  return answers;
}

std::vector<uint8_t> Encode(const CPureServerWhitelist *pWhitelist) {
  std::vector<uint8_t> out;
  pWhitelist->Encode(out);
  return out;
}

const char *const kPaths[] = {"materials/models/crate.vmt", "materials/other/wall.vmt", "materials/top.vmt",
                              "cfg/config.cfg",             "models/crate.mdl",         "readme.txt",
                              "sound\\a\\b.wav",            "/etc/passwd"};

TEST(PureServerWhitelist, TheRuleWrittenLastDecides) {
  CPureServerWhitelist *pWhitelist = Make({{"materials/...", true, false},
                                           {"materials/models/*.*", false, false},
                                           {"cfg/config.cfg", true, true},
                                           {"sound\\...", false, true},
                                           {"...", true, true}});
  const struct {
    const char *path;
    Answers answers;
  } cases[] = {
      {"materials/models/crate.vmt", {false, false}}, // the later folder rule
      {"materials/models/sub/crate.vmt", {true, false}},
      {"materials/other/wall.vmt", {true, false}},
      {"MATERIALS/Other/wall.vmt", {true, false}},
      {"cfg/config.cfg", {true, true}},
      {"sound/a/b.wav", {false, true}},
      {"models/crate.mdl", {true, false}}, // no rule ("..." alone never matches)
      {"readme.txt", {true, false}},
      {"/etc/passwd", {true, false}}, // outside the game: no rule
  };
  for (const auto &c : cases)
    EXPECT_EQ(Ask(pWhitelist, c.path), c.answers) << c.path;
  EXPECT_FALSE(pWhitelist->AddRule("materials\\...", false, false)) << "a duplicate";
  pWhitelist->Release();
}

TEST(PureServerWhitelist, FolderTreeRulesReachUpToTheTopFolderOnly) {
  CPureServerWhitelist *pWhitelist = Make({{".\\...", false, true}, {"top.txt", true, false}});
  EXPECT_EQ(Ask(pWhitelist, "a/b/c.txt"), (Answers{false, true}));
  EXPECT_EQ(Ask(pWhitelist, "a/c.txt"), (Answers{false, true}));
  // A file at the top is matched by file rules alone.
  EXPECT_EQ(Ask(pWhitelist, "top.txt"), (Answers{true, false}));
  EXPECT_EQ(Ask(pWhitelist, "other.txt"), (Answers{true, false}));
  pWhitelist->Release();
}

TEST(PureServerWhitelist, FullyPureKeepsThePureFoldersFromDiskAndChecksNothing) {
  CPureServerWhitelist *pWhitelist = Make({{"models/...", true, true}});
  pWhitelist->EnableFullyPureMode();
  const struct {
    const char *path;
    bool bFromDisk;
  } cases[] = {{"models/crate.mdl", false}, {"Sound\\a.wav", false}, {"materials/x.vmt", false},
               {"cfg/config.cfg", true},    {"modelsx/a.mdl", true}, {"models", true}};
  for (const auto &c : cases)
    EXPECT_EQ(Ask(pWhitelist, c.path), (Answers{c.bFromDisk, false})) << c.path;
  pWhitelist->Release();
}

TEST(PureServerWhitelist, TheTransferFormGivesTheSameAnswers) {
  CPureServerWhitelist *pWhitelist = Make({{"materials/...", true, false},
                                           {"materials/models/*.*", false, false},
                                           {"cfg/config.cfg", true, true}});
  const std::vector<uint8_t> bytes = Encode(pWhitelist);
  CPureServerWhitelist *pCopy = CPureServerWhitelist::Create(nullptr);
  ASSERT_TRUE(pCopy->Decode(bytes.data(), int(bytes.size())));
  EXPECT_EQ(Encode(pCopy), bytes);
  EXPECT_FALSE(pCopy->IsInFullyPureMode());
  for (const char *pPath : kPaths)
    EXPECT_EQ(Ask(pCopy, pPath), Ask(pWhitelist, pPath)) << pPath;
  pCopy->Release();

  // Without its last byte the form is not fully pure; with it, it is.
  pWhitelist->EnableFullyPureMode();
  std::vector<uint8_t> pure = Encode(pWhitelist);
  EXPECT_EQ(pure.back(), 1);
  for (bool bCut : {false, true}) {
    CPureServerWhitelist *pRead = CPureServerWhitelist::Create(nullptr);
    ASSERT_TRUE(pRead->Decode(pure.data(), int(pure.size()) - (bCut ? 1 : 0)));
    EXPECT_EQ(pRead->IsInFullyPureMode(), !bCut);
    pRead->Release();
  }
  pWhitelist->Release();
}

TEST(PureServerWhitelist, DamagedDataIsRefusedWithoutReadingPastIt) {
  CPureServerWhitelist *pWhitelist = Make({{"materials/...", true, false}, {"cfg/config.cfg", true, true}});
  const std::vector<uint8_t> good = Encode(pWhitelist);
  pWhitelist->Release();
  // Cut anywhere inside the three maps.
  for (size_t n = 0; n + 1 < good.size(); ++n) {
    const std::vector<uint8_t> cut(good.begin(), good.begin() + long(n));
    CPureServerWhitelist *pRead = CPureServerWhitelist::Create(nullptr);
    EXPECT_FALSE(pRead->Decode(cut.data(), int(cut.size()))) << n;
    pRead->Release();
  }
  // A huge count, a negative one, and random bytes.
  const std::vector<std::vector<uint8_t>> odd = {
      {0xff, 0xff, 0xff, 0x7f, 1, 0, 0, 'a', 0}, {0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 1}};
  for (const auto &bytes : odd) {
    CPureServerWhitelist *pRead = CPureServerWhitelist::Create(nullptr);
    pRead->Decode(bytes.data(), int(bytes.size()));
    Ask(pRead, "a");
    pRead->Release();
  }
  std::mt19937 random(29);
  for (int i = 0; i < 200; ++i) {
    std::vector<uint8_t> bytes(random() % 64);
    for (uint8_t &b : bytes)
      b = uint8_t(random());
    CPureServerWhitelist *pRead = CPureServerWhitelist::Create(nullptr);
    pRead->Decode(bytes.data(), int(bytes.size()));
    for (const char *pPath : kPaths)
      Ask(pRead, pPath);
    pRead->Release();
  }
}

TEST(PureServerWhitelist, TheListingFollowsTheWrittenOrder) {
  CPureServerWhitelist *pWhitelist = Make({{"materials/models/*.*", false, false},
                                           {"cfg/config.cfg", true, true},
                                           {"materials/...", true, false}});
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  pWhitelist->PrintWhitelistContents();
  const std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  // The longest key is "materials\models\" (17): every key, as stored, is
  // padded to 23.
  EXPECT_EQ(out, "materials\\models\\*.*      \tfrom_plexo\n"
                 "cfg\\config.cfg         \tallow_from_disk+check_crc\n"
                 "materials\\..." + std::string(13, ' ') + "\tallow_from_disk\n");
  pWhitelist->Release();
}

} // namespace
