// In-world UI screens: the fields the client reads (their table and
// encodings), the panel type and overlay material by string-table index
// (1023 for a material the table does not hold), the size's collision
// bounds and the flags a spawned screen starts with.
#include "mgui/mguiscreen.h"

#include "gameinterface/gameinterface.h"
#include "lifecycle/entitycreation.h"

#include "../entity/entity_slots.h"
#include "name_table.h"
#include "basis1/resourceprecacher.h"
#include "dt_common.h"
#include "dt_send.h"
#include "networkstringtabledefs.h"
#include "server_class.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class MGuiScreen : public ::testing::Test {
protected:
  void SetUp() override {
    m_pOldScreens = g_pStringTableMguiScreen;
    m_pOldMaterials = g_pStringTableMaterials;
    g_pStringTableMguiScreen = &m_Screens;
    g_pStringTableMaterials = &m_Materials;
  }
  void TearDown() override {
    g_pStringTableMguiScreen = m_pOldScreens;
    g_pStringTableMaterials = m_pOldMaterials;
  }

  NameTable m_Screens;
  NameTable m_Materials{{"debug/debugempty", "mgui/overlay_glass"}};
  INetworkStringTable *m_pOldScreens = nullptr;
  INetworkStringTable *m_pOldMaterials = nullptr;
  EntitySlots m_Slots;
};

TEST_F(MGuiScreen, NetworkTableListsTheScreenFields) {
  CMGuiScreen *pScreen = m_Slots.Networked<CMGuiScreen>();
  ServerClass *pClass = pScreen->GetServerClass();
  ASSERT_NE(pClass, nullptr);
  EXPECT_STREQ(pClass->GetName(), "CMGuiScreen");
  const SendTable *pTable = pClass->m_pTable;
  EXPECT_STREQ(pTable->GetName(), "DT_MGuiScreen");
  const struct {
    const char *name;
    SendPropType type;
    int bits;
    int flags;
  } expected[] = {
      {"baseclass", DPT_DataTable, 0, 0},
      {"m_flWidth", DPT_Float, 0, SPROP_RAWBITS}, // raw: no bit count
      {"m_flHeight", DPT_Float, 0, SPROP_RAWBITS},
      {"m_nAttachmentIndex", DPT_Int, 6, SPROP_UNSIGNED},
      {"m_nPanelName", DPT_Int, 8, SPROP_UNSIGNED},
      {"m_fScreenFlags", DPT_Int, 5, SPROP_UNSIGNED},
      {"m_nOverlayMaterial", DPT_Int, 10, SPROP_UNSIGNED},
      {"m_hPlayerOwner", DPT_Int, 21, SPROP_UNSIGNED},
  };
  ASSERT_EQ(pTable->GetNumProps(), int(std::size(expected)));
  for (int i = 0; i < pTable->GetNumProps(); ++i) {
    const SendProp *pProp = pTable->GetProp(i);
    EXPECT_STREQ(pProp->m_pVarName, expected[i].name) << i;
    EXPECT_EQ(pProp->m_Type, expected[i].type) << expected[i].name;
    if (expected[i].type != DPT_DataTable) {
      EXPECT_EQ(pProp->m_nBits, expected[i].bits) << expected[i].name;
      EXPECT_EQ(pProp->m_Flags & (SPROP_RAWBITS | SPROP_UNSIGNED), expected[i].flags) << expected[i].name;
    }
  }
  EXPECT_STREQ(pTable->GetProp(0)->m_pDataTable->GetName(), "DT_BaseEntity");

  // The attachment goes out as its value plus one.
  pScreen->SetAttachmentIndex(-1);
  DVariant out;
  pTable->GetProp(3)->m_ProxyFn(pTable->GetProp(3), pScreen,
                                reinterpret_cast<const char *>(pScreen) + pTable->GetProp(3)->GetOffset(),
                                &out, 0, pScreen->entindex());
  EXPECT_EQ(out.m_Int, 0);
}

TEST_F(MGuiScreen, OverlayMaterialByIndexAndNoneAsAllTenBits) {
  const struct {
    const char *material;
    int index;
  } cases[] = {{"mgui/overlay_glass", 1}, {"mgui/not_precached", 1023}, {"debug/debugempty", 1023}};
  for (const auto &c : cases) {
    CMGuiScreen *pScreen = m_Slots.Networked<CMGuiScreen>();
    EXPECT_EQ(pScreen->m_nOverlayMaterial, OVERLAY_MATERIAL_INVALID_STRING) << "none until activation";
    EXPECT_TRUE(pScreen->KeyValue("overlaymaterial", c.material));
    pScreen->Activate();
    EXPECT_EQ(pScreen->m_nOverlayMaterial, c.index) << c.material;
  }
  EXPECT_EQ(OVERLAY_MATERIAL_INVALID_STRING, (1 << 10) - 1);
}

TEST_F(MGuiScreen, KeysSizeAndSpawnFlags) {
  CMGuiScreen *pScreen = m_Slots.Networked<CMGuiScreen>();
  EXPECT_TRUE(pScreen->KeyValue("panelname#2", "vgui_screen_ammo"));
  EXPECT_TRUE(pScreen->KeyValue("width", "-10"));
  EXPECT_TRUE(pScreen->KeyValue("height", "6"));
  EXPECT_TRUE(pScreen->KeyValue("IsTransparent", "1"));
  EXPECT_STREQ(pScreen->GetPanelName(), "vgui_screen_ammo");
  EXPECT_EQ(pScreen->m_nPanelName, 0);
  pScreen->m_fScreenFlags = MGUISCREEN_VISIBLE_TO_TEAMMATES;
  pScreen->Spawn();
  EXPECT_EQ(pScreen->m_fScreenFlags, MGUISCREEN_ACTIVE | MGUISCREEN_TRANSPARENT);
  EXPECT_EQ(pScreen->CollisionProp()->OBBMins(), Vector(-10, 0, -0.1f));
  EXPECT_EQ(pScreen->CollisionProp()->OBBMaxs(), Vector(0, 6, 0.1f));
  EXPECT_TRUE(pScreen->CollisionProp()->IsSolidFlagSet(FSOLID_NOT_SOLID));

  pScreen->SetActive(false);
  EXPECT_EQ(pScreen->m_fScreenFlags, MGUISCREEN_TRANSPARENT);
  pScreen->SetTeamOnly(true);
  EXPECT_EQ(pScreen->m_fScreenFlags, MGUISCREEN_TRANSPARENT | MGUISCREEN_VISIBLE_TO_TEAMMATES);

  // A second screen of the same type shares its table entry.
  CMGuiScreen *pOther = m_Slots.Networked<CMGuiScreen>();
  pOther->SetPanelName("vgui_screen_ammo");
  EXPECT_EQ(pOther->m_nPanelName, 0);
  pOther->SetPanelName("slideshow_display_screen");
  EXPECT_EQ(pOther->m_nPanelName, 1);
}

class RecordingHandler final : public IPrecacheHandler {
public:
  void CacheResource(PrecacheResourceType_t type, const char *pName, bool bPrecache, ResourceList_t hList,
                     int *) override {
    m_Calls.push_back(std::to_string(int(type)) + " " + pName + (bPrecache ? " precache " : " ") +
                      std::to_string(hList));
  }
  std::vector<std::string> m_Calls;
};

TEST(MGuiScreenPrecache, TheGameListHandsOverTheScreenClass) {
  IResourcePrecacher *pFound = nullptr;
  for (IResourcePrecacher *p = CBaseResourcePrecacher::First(1); p; p = p->GetNext())
    if (!strcmp(p->GetName(), "mgui_screen"))
      pFound = p;
  ASSERT_NE(pFound, nullptr);
  EXPECT_EQ(pFound->GetPrecacheSystem(), 1);
  RecordingHandler handler;
  pFound->Cache(&handler, true, 7, false);
  pFound->Cache(&handler, false, RESOURCE_LIST_INVALID, true);
  EXPECT_EQ(handler.m_Calls, (std::vector<std::string>{"5 mgui_screen precache 7", "5 mgui_screen -1"}));
  EXPECT_EQ(CBaseResourcePrecacher::First(PRECACHE_SYSTEM_COUNT), nullptr);
}

} // namespace
