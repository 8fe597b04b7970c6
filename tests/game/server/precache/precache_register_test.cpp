// Precache files: every key in file order names a resource type (without
// regard to case); unknown types are reported and skipped; dependency
// files are read in place; nothing is precached with precaching off.
#include "../../warning_recorder.h"
#include "../util/stub_vengineserver.h"
#include "outside/filesystem_test_util.h"

#include "gameinterface/engineinterfaces.h"
#include "precache/precache_register.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PrecacheRecorder : public StubVEngineServer {
public:
  int PrecacheModel(const char *pName, bool) override {
    m_Calls.push_back(std::string("model ") + pName);
    return int(m_Calls.size());
  }
  int PrecacheDecal(const char *pName, bool bPreload) override {
    m_Calls.push_back(std::string("decal ") + pName + (bPreload ? " preload" : ""));
    return 40 + int(m_Calls.size());
  }
  std::vector<std::string> m_Calls;
};

class PrecacheFiles : public ::testing::Test {
protected:
  void SetUp() override {
    m_pOldEngine = engine;
    engine = &m_Engine;
    filesystem = LoadTestFileSystem();
    ASSERT_NE(filesystem, nullptr);
    filesystem->AddSearchPath(m_Game.Path().c_str(), "GAME");
  }
  void TearDown() override {
    filesystem->RemoveSearchPath(m_Game.Path().c_str(), "GAME");
    filesystem = nullptr;
    engine = m_pOldEngine;
  }
  PrecacheRecorder m_Engine;
  IVEngineServer *m_pOldEngine = nullptr;
  ScratchFolder m_Game;
};

TEST_F(PrecacheFiles, KeysRunInFileOrderAndUnknownTypesAreSkipped) {
  m_Game.Write("scripts/level.txt", "ResourceFile\n"
                                    "{\n"
                                    "  \"MODEL\" \"models/crate.mdl\"\n"
                                    "  \"sound\" \"Crate.Break\"\n"
                                    "  \"decal\" \"Scorch\"\n"
                                    "  \"model\" \"\"\n"
                                    "  \"dependency_file\" \"scripts/more.txt\"\n"
                                    "  \"Model\" \"models/last.mdl\"\n"
                                    "}\n");
  m_Game.Write("scripts/more.txt", "ResourceFile\n{\n  \"model\" \"models/nested.mdl\"\n}\n");
  CGameWarningRecorder log;
  PrecacheHandler()->ParsePrecacheFile("scripts/level.txt", true, RESOURCE_LIST_INVALID);
  EXPECT_EQ(m_Engine.m_Calls, (std::vector<std::string>{"model models/crate.mdl", "decal Scorch preload",
                                                        "model models/nested.mdl", "model models/last.mdl"}));
  EXPECT_NE(log.text.find("Error in precache file \"scripts/level.txt\":\n"
                          "\tUnknown resource type specified \"sound\", value \"Crate.Break\"\n"),
            std::string::npos)
      << log.text;
}

TEST_F(PrecacheFiles, NothingIsPrecachedWithPrecachingOff) {
  int index = -7;
  PrecacheHandler()->CacheResource(PRECACHE_MODEL, "models/crate.mdl", false, RESOURCE_LIST_INVALID, &index);
  EXPECT_EQ(index, 0);
  PrecacheHandler()->CacheResource(PRECACHE_DECAL, "Scorch", true, RESOURCE_LIST_INVALID, &index);
  EXPECT_EQ(index, 41) << "the decal's index";
  PrecacheHandler()->CacheResource(PrecacheResourceType_t(99), "x", true, RESOURCE_LIST_INVALID, &index);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(m_Engine.m_Calls, (std::vector<std::string>{"decal Scorch preload"}));
}

TEST_F(PrecacheFiles, ACycleOfDependencyFilesEnds) {
  m_Game.Write("scripts/a.txt",
               "ResourceFile\n{\n \"model\" \"models/a.mdl\"\n \"dependency_file\" \"scripts/b.txt\"\n}\n");
  m_Game.Write("scripts/b.txt",
               "ResourceFile\n{\n \"dependency_file\" \"SCRIPTS/A.TXT\"\n \"model\" \"models/b.mdl\"\n}\n");
  CGameWarningRecorder log;
  PrecacheHandler()->ParsePrecacheFile("scripts/a.txt", true, RESOURCE_LIST_INVALID);
  EXPECT_EQ(m_Engine.m_Calls, (std::vector<std::string>{"model models/a.mdl", "model models/b.mdl"}));
  EXPECT_NE(log.text.find("depends on itself"), std::string::npos);
  PrecacheHandler()->ParsePrecacheFile("scripts/b.txt", true, RESOURCE_LIST_INVALID);
  EXPECT_EQ(m_Engine.m_Calls.size(), 4u) << "the chain is forgotten once read: a again, then b";
}

TEST_F(PrecacheFiles, AMissingFileIsReported) {
  CGameWarningRecorder log;
  PrecacheHandler()->ParsePrecacheFile("scripts/none.txt", true, RESOURCE_LIST_INVALID);
  EXPECT_NE(log.text.find("Can't open scripts/none.txt for client precache info."), std::string::npos);
  EXPECT_TRUE(m_Engine.m_Calls.empty());
}

} // namespace
