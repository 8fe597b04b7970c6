// Material and texture references and the resource precachers, against
// counting fakes of the material, precache and resource systems.
#include "basis1/materialreference.h"

#include "appframework/baseappsystem.h"
#include "assetcache/iassetcache.h"
#include "basis1/interface_connect.h"
#include "basis1/resourceprecacher.h"
#include "surfacesys/imaterial.h"
#include "surfacesys/isurfacesys.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class CCountedMaterial final : public IMaterial {
public:
  void Precache() override { ++m_nPrecached; }
  void IncrementReferenceCount() override { ++m_nRefs; }
  void DecrementReferenceCount() override { --m_nRefs; }
  void DeleteIfUnreferenced() override { m_bDeleteAsked = m_nRefs == 0; }
  int m_nRefs = 0;
  int m_nPrecached = 0;
  bool m_bDeleteAsked = false;
};

class CCountedTexture final : public ITexture {
public:
  void IncrementReferenceCount() override { ++m_nRefs; }
  void DecrementReferenceCount() override { --m_nRefs; }
  void DeleteIfUnreferenced() override { m_bDeleteAsked = true; }
  int m_nRefs = 0;
  bool m_bDeleteAsked = false;
};

class CFakeSurfaceSys final : public CBaseAppSystem<ISurfaceSys> {
public:
  bool SetShaderAPI(const char *) override { return true; }
  bool IsNullShaderAPI() override { return true; }
  IMaterial *FindMaterial(const char *pName, const char *pGroup, bool, const char *) override {
    m_Lookups.push_back(std::string(pName) + "|" + (pGroup ? pGroup : ""));
    return std::string(pName) == "debug/white" ? &m_Material : nullptr;
  }
  const SurfaceSys_Config_t *GetCurrentConfigForVideoCard() override { return nullptr; }
  bool OverrideConfig(const SurfaceSys_Config_t &, bool) override { return false; }
  CCountedMaterial m_Material;
  std::vector<std::string> m_Lookups;
};

class MaterialReferenceTest : public ::testing::Test {
protected:
  void SetUp() override { g_pSurfaceSys = &surfaceSys; }
  void TearDown() override { g_pSurfaceSys = nullptr; }
  CFakeSurfaceSys surfaceSys;
};

TEST_F(MaterialReferenceTest, InitByNameHoldsOneReference) {
  CMaterialReference ref("debug/white", "Other textures");
  EXPECT_EQ(ref.Get(), &surfaceSys.m_Material);
  EXPECT_EQ(surfaceSys.m_Material.m_nRefs, 1);
  EXPECT_EQ(surfaceSys.m_Material.m_nPrecached, 1);
  ref.Init(&surfaceSys.m_Material); // the same material: unchanged
  EXPECT_EQ(surfaceSys.m_Material.m_nRefs, 1);

  CMaterialReference missing("no/such", "Other textures");
  EXPECT_FALSE(missing.IsValid());
  EXPECT_EQ(surfaceSys.m_Lookups, (std::vector<std::string>{"debug/white|Other textures", "no/such|Other textures"}));

  ref.Shutdown(true);
  EXPECT_EQ(surfaceSys.m_Material.m_nRefs, 0);
  EXPECT_TRUE(surfaceSys.m_Material.m_bDeleteAsked);
  EXPECT_FALSE(ref.IsValid());
}

TEST_F(MaterialReferenceTest, SwitchingMaterialsMovesTheReference) {
  CCountedMaterial other;
  CMaterialReference ref;
  ref.Init(&surfaceSys.m_Material);
  ref.Init(&other);
  EXPECT_EQ(surfaceSys.m_Material.m_nRefs, 0);
  EXPECT_EQ(other.m_nRefs, 1);
  ref.Init(nullptr);
  EXPECT_EQ(other.m_nRefs, 0);
}

TEST_F(MaterialReferenceTest, ShutdownAfterMaterialSystemIsGoneOnlyForgets) {
  CMaterialReference ref;
  ref.Init(&surfaceSys.m_Material);
  CCountedTexture texture;
  CTextureReference texRef;
  texRef.Init(&texture);
  EXPECT_EQ(texture.m_nRefs, 1);

  g_pSurfaceSys = nullptr;
  ref.Shutdown(true);
  texRef.Shutdown(true);
  EXPECT_FALSE(ref.IsValid());
  EXPECT_FALSE(texRef.IsValid());
  EXPECT_EQ(surfaceSys.m_Material.m_nRefs, 1);
  EXPECT_EQ(texture.m_nRefs, 1);
  EXPECT_FALSE(texture.m_bDeleteAsked);
}

TEST_F(MaterialReferenceTest, TextureReferenceCountsAndDeletes) {
  CCountedTexture texture;
  {
    CTextureReference texRef;
    texRef.Init(&texture);
    texRef.Init(&texture);
    EXPECT_EQ(texture.m_nRefs, 1);
    texRef.Shutdown(true);
    EXPECT_TRUE(texture.m_bDeleteAsked);
    texRef.Init(&texture);
  }
  EXPECT_EQ(texture.m_nRefs, 0); // the holder drops its reference when it goes
}

class CRecordingPrecacheSystem final : public CBaseAppSystem<IPrecacheSystem> {
public:
  void Register(IResourcePrecacher *pPrecacher, int nType) override {
    EXPECT_EQ(pPrecacher, nullptr);
    m_Types.push_back(nType);
  }
  std::vector<int> m_Types;
};

class CRecordingResourceSystem final : public CBaseAppSystem<IResourceSystem> {
public:
  void RegisterPrecacheList(PrecacheList_t *) override { ++m_nLists; }
  void UnregisterPrecacheList(PrecacheList_t *) override { --m_nLists; }
  void RegisterPrecacheHandler(IPrecacheHandler *) override { ++m_nHandlers; }
  int m_nLists = 0;
  int m_nHandlers = 0;
};

TEST(ResourcePrecachers, RegisterOnceAndUnregisterTheList) {
  CRecordingPrecacheSystem precache;
  CRecordingResourceSystem resources;
  g_pPrecacheSystem = &precache;
  g_pResourceSystem = &resources;

  RegisterResourcePrecachers();
  RegisterResourcePrecachers();
  EXPECT_EQ(precache.m_Types, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(resources.m_nLists, 1);
  EXPECT_EQ(resources.m_nHandlers, 0);

  UnregisterResourcePrecachers();
  UnregisterResourcePrecachers();
  EXPECT_EQ(resources.m_nLists, 0);
  RegisterResourcePrecachers(); // the list again, the types only once per process
  EXPECT_EQ(resources.m_nLists, 1);
  EXPECT_EQ(precache.m_Types.size(), 5u);
  UnregisterResourcePrecachers();

  g_pPrecacheSystem = nullptr;
  g_pResourceSystem = nullptr;
  RegisterResourcePrecachers(); // nothing present: nothing happens
  UnregisterResourcePrecachers();
}

} // namespace
