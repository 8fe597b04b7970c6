// Depot file objects against a recording version-control module.
#include "basis1/depotfile.h"

#include "appframework/baseappsystem.h"
#include "depotlib/idepotlib.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

class CRecordingDepot final : public CBaseAppSystem<IDepot> {
public:
  bool FileBeforeWrite(const char *pFileName) override {
    m_Calls.push_back(std::string("before ") + pFileName);
    return m_bAnswer;
  }
  bool FileAfterWrite(const char *pFileName) override {
    m_Calls.push_back(std::string("after ") + pFileName);
    return m_bAnswer;
  }
  void SetChangeListName(const char *pName) override { m_Calls.push_back(std::string("changelist ") + pName); }

  std::vector<std::string> m_Calls;
  bool m_bAnswer = true;
};

TEST(DepotFile, PassesTheNameAroundTheWrite) {
  CRecordingDepot depot;
  CDepotFileFactory factory;
  factory.SetDepot(&depot);
  factory.SetChangeListName("Color Correction Auto Checkout");
  std::string name = "materials/cc.raw";
  std::unique_ptr<CDepotFile> file(factory.CreateFile(name.c_str()));
  name = "changed"; // the object holds its own copy
  EXPECT_TRUE(file->BeforeWrite());
  depot.m_bAnswer = false;
  EXPECT_FALSE(file->AfterWrite()); // the module's answer comes back
  EXPECT_EQ(depot.m_Calls, (std::vector<std::string>{"changelist Color Correction Auto Checkout",
                                                    "before materials/cc.raw", "after materials/cc.raw"}));
}

TEST(DepotFile, DummyModeTouchesNothing) {
  CRecordingDepot depot;
  depot.m_bAnswer = false;
  CDepotFileFactory factory;
  factory.SetDepot(&depot);
  EXPECT_FALSE(factory.SetDummyMode(true));
  factory.SetChangeListName("x");
  std::unique_ptr<CDepotFile> file(factory.CreateFile("a.txt"));
  EXPECT_TRUE(file->BeforeWrite());
  EXPECT_TRUE(file->AfterWrite());
  EXPECT_STREQ(file->GetFileName(), "a.txt");
  EXPECT_TRUE(depot.m_Calls.empty());
  EXPECT_TRUE(factory.SetDummyMode(false)); // the previous mode, to restore
  EXPECT_FALSE(factory.IsDummyMode());
}

TEST(DepotFile, NoModuleConnectedFails) {
  CDepotFileFactory factory;
  std::unique_ptr<CDepotFile> file(factory.CreateFile("a.txt"));
  EXPECT_FALSE(file->BeforeWrite());
  EXPECT_FALSE(file->AfterWrite());
  EXPECT_NE(g_pDepotFileFactory, nullptr);
}

} // namespace
