// The game server's precache tables: flags that accumulate, full tables,
// look-ups of absent names, preloading and cache misses, the statistics.
#include "engine/module_registrations.h"
#include "engine/server/game_server_reset.h"
#include "server/server.h"
#include "server/sv_precache.h"

#include "basis0/dbg.h"
#include "basis0/icommandline.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "networkstringtabledefs.h"
#include "networktables/networkstringtablecontainer.h"
#include "render/imodelloader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

extern ConVar sv_forcepreload;
extern ConVar host_showcachemiss;
extern ConCommand sv_precacheinfo;

namespace {

// Hands out one model per name asked for and records the names.
class RecordingModelLoader final : public IModelLoader {
public:
  void Studio_ReloadModels(bool) override {}
  model_t *GetModelForName(const char *pName, REFERENCETYPE) override {
    m_Loaded.emplace_back(pName);
    return reinterpret_cast<model_t *>(&m_Models[m_Loaded.size() % 8]);
  }
  const char *GetName(const model_t *) override { return ""; }

  std::vector<std::string> m_Loaded;
  alignas(16) unsigned char m_Models[8][16] = {};
};

class PrecacheTest : public ModuleRegistrations {
protected:
  void SetUp() override {
    ModuleRegistrations::SetUp();
    ResetGameServer();
    m_Tables.AllowCreation(true);
    sv.m_pModelPrecacheTable = m_Tables.CreateStringTable("modelprecache", MAX_MODELS, 1, 8);
    sv.m_pGenericPrecacheTable = m_Tables.CreateStringTable("genericprecache", MAX_GENERIC, 1, 8);
    sv.m_pSoundPrecacheTable = m_Tables.CreateStringTable("soundprecache", MAX_SOUNDS, 1, 8);
    sv.m_pDecalPrecacheTable = m_Tables.CreateStringTable("decalprecache", MAX_BASE_DECALS, 1, 8);
    m_Tables.AllowCreation(false);
    // Entry 0 of three tables is the empty name.
    sv.PrecacheModel("", 0);
    sv.PrecacheGenericFile("", 0);
    sv.PrecacheSound("", 0);
    m_pOldLoader = g_pModelLoader;
    g_pModelLoader = &m_Loader;
    m_CommandLine = CommandLine()->GetCmdLine();
  }
  void TearDown() override {
    CommandLine()->CreateCmdLine(m_CommandLine.c_str());
    g_pModelLoader = m_pOldLoader;
    sv_forcepreload.SetValue(0);
    host_showcachemiss.SetValue(0);
    ResetGameServer();
    ModuleRegistrations::TearDown();
  }
  int UserData(INetworkStringTable *pTable, int index) {
    int length = 0;
    const void *pData = pTable->GetStringUserData(index, &length);
    EXPECT_EQ(length, 1);
    return pData ? *static_cast<const unsigned char *>(pData) : -1;
  }
  std::string Run(const char *pCommand) {
    CCommand args;
    EXPECT_TRUE(args.Tokenize(pCommand));
    testing::internal::CaptureStdout();
    sv_precacheinfo.Dispatch(args);
    return testing::internal::GetCapturedStdout();
  }

  CNetworkStringTableContainer m_Tables{true};
  RecordingModelLoader m_Loader;
  IModelLoader *m_pOldLoader = nullptr;
  std::string m_CommandLine;
};

TEST_F(PrecacheTest, FlagsOfOneNameAccumulate) {
  const int index = sv.PrecacheModel("models/box.mdl", RES_FATALIFMISSING);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(sv.PrecacheModel("models/box.mdl", RES_PRELOAD), 1);
  EXPECT_EQ(sv.m_pModelPrecacheTable->GetNumStrings(), 2);
  EXPECT_EQ(UserData(sv.m_pModelPrecacheTable, 1), RES_FATALIFMISSING | RES_PRELOAD);
  // The engine's own adds: fatal if missing, preload when asked.
  EXPECT_EQ(SV_PrecacheSound("ambient/hum.wav", false), 1);
  EXPECT_EQ(UserData(sv.m_pSoundPrecacheTable, 1), RES_FATALIFMISSING);
  EXPECT_EQ(SV_AddDecal("decals/scorch", true), 0) << "the decal table has no empty entry";
  EXPECT_EQ(UserData(sv.m_pDecalPrecacheTable, 0), RES_FATALIFMISSING | RES_PRELOAD);
  EXPECT_EQ(SV_AddGeneric("materials/x.vmt", false), 1);
  EXPECT_STREQ(sv.LookupSoundName(1), "ambient/hum.wav");
  EXPECT_EQ(sv.LookupSoundName(0), nullptr);
  EXPECT_EQ(sv.LookupSoundName(2), nullptr);
}

TEST_F(PrecacheTest, AbsentNamesAndMissingTables) {
  struct Case {
    int (*lookUp)(const char *);
    int absent;
  };
  const Case cases[] = {{SV_LookupModel, -1}, {SV_SoundIndex, 0}, {SV_LookupGeneric, 0}, {SV_LookupDecal, -1}};
  for (const Case &c : cases)
    EXPECT_EQ(c.lookUp("never/precached"), c.absent);
  SV_AddModel("models/a.mdl", false);
  EXPECT_EQ(SV_LookupModel("models/a.mdl"), 1);

  sv.m_pModelPrecacheTable = nullptr;
  sv.m_pSoundPrecacheTable = nullptr;
  EXPECT_EQ(SV_AddModel("models/a.mdl", false), -1);
  EXPECT_EQ(SV_PrecacheSound("a.wav", false), -1);
  EXPECT_EQ(SV_SoundIndex("a.wav"), 0);
  EXPECT_EQ(sv.GetModel(1), nullptr);
}

TEST_F(PrecacheTest, AFullTableRefusesNewNamesButFindsOldOnes) {
  for (int i = 1; i < MAX_BASE_DECALS; ++i)
    ASSERT_EQ(SV_AddDecal(("decals/d" + std::to_string(i)).c_str(), false), i - 1);
  EXPECT_EQ(SV_AddDecal("decals/last", false), MAX_BASE_DECALS - 1);
  EXPECT_EQ(SV_AddDecal("decals/onetoomany", false), -1);
  EXPECT_EQ(SV_AddDecal("decals/d7", true), 6);
}

TEST_F(PrecacheTest, PreloadingFollowsTheFlagsTheVariableAndTheCommandLine) {
  struct Case {
    const char *commandLine;
    int forcePreload, flags;
    bool loadedNow;
  };
  const Case cases[] = {
      {"", 0, RES_FATALIFMISSING, false},         {"", 0, RES_PRELOAD, true},
      {"", 1, 0, true},                           {"-preload", 0, 0, true},
      {"-nopreload", 1, RES_PRELOAD, false},      {"-nopreloadmodels -preload", 0, RES_PRELOAD, false},
  };
  int n = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.commandLine) + " " + std::to_string(c.forcePreload));
    CommandLine()->CreateCmdLine((std::string("game ") + c.commandLine).c_str());
    sv_forcepreload.SetValue(c.forcePreload);
    m_Loader.m_Loaded.clear();
    const std::string name = "models/m" + std::to_string(n++) + ".mdl";
    const int index = sv.PrecacheModel(name.c_str(), c.flags);
    ASSERT_GT(index, 0);
    EXPECT_EQ(m_Loader.m_Loaded.size(), c.loadedNow ? 1u : 0u);
    EXPECT_EQ(sv.model_precache[index].HasModel(), c.loadedNow);
  }
  EXPECT_EQ(sv.GetModel(0), nullptr) << "the world's empty entry is never loaded";
}

TEST_F(PrecacheTest, AModelNotPreloadedIsLoadedOnFirstUseAndTheMissIsReported) {
  CommandLine()->CreateCmdLine("game -nopreload");
  sv_forcepreload.SetValue(1);
  host_showcachemiss.SetValue(1);
  const int index = sv.PrecacheModel("models/late.mdl", RES_PRELOAD);
  EXPECT_TRUE(m_Loader.m_Loaded.empty());
  const int level = GetDeveloperLevel();
  SetDeveloperLevel(1);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  model_t *pModel = sv.GetModel(index);
  const std::string said = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  SetDeveloperLevel(level);
  ASSERT_NE(pModel, nullptr);
  EXPECT_EQ(m_Loader.m_Loaded, std::vector<std::string>{"models/late.mdl"});
  EXPECT_NE(said.find("server model cache miss on models/late.mdl"), std::string::npos) << said;
  EXPECT_EQ(sv.GetModel(index), pModel) << "kept once loaded";
  EXPECT_EQ(m_Loader.m_Loaded.size(), 1u);
  EXPECT_EQ(sv.model_precache[index].GetReferenceCount(), 1) << "storing the loaded model restarts the count";
}

TEST_F(PrecacheTest, InfoDumpsTheTableNamedOrAllFour) {
  sv.PrecacheModel("models/box.mdl", RES_FATALIFMISSING | RES_PRELOAD);
  sv.GetModel(1);
  sv.PrecacheSound("hum.wav", 0);
  const std::string model = Run("sv_precacheinfo Model");
  EXPECT_NE(model.find("Precache table modelprecache:  2 of 1024 slots used"), std::string::npos) << model;
  EXPECT_NE(model.find("001:  models/box.mdl (RES_FATALIFMISSING | RES_PRELOAD):    1 refs, first 0.00 mru 0.00"),
            std::string::npos)
      << model;
  EXPECT_EQ(model.find("soundprecache"), std::string::npos) << model;
  const std::string all = Run("sv_precacheinfo");
  const size_t generic = all.find("genericprecache"), decal = all.find("decalprecache"),
               sound = all.find("soundprecache"), models = all.find("modelprecache");
  ASSERT_NE(models, std::string::npos) << all;
  EXPECT_TRUE(generic < decal && decal < sound && sound < models) << all;
  EXPECT_NE(all.find("001:  hum.wav (None):    never used"), std::string::npos) << all;

  ResetGameServer();
  EXPECT_NE(Run("sv_precacheinfo sound").find("Can only dump stats when active in a level"), std::string::npos);
}

} // namespace
