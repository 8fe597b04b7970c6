// The slideshow display: its network table, the keyword list read from the
// material files of its folder, the screen it creates and shows or hides,
// the slide lists its inputs fill, and typed inputs given other types.
#include "mgui/slideshowdisplay.h"

#include "game/server/util/player_world.h"
#include "outside/filesystem_test_util.h"

#include "entityfactory/entityfactory.h"
#include "entityio/variant_t.h"
#include "gameinterface/engineinterfaces.h"
#include "gameinterface/gameinterface.h"
#include "lifecycle/entitycreation.h"
#include "strings/gamestringpool.h"
#include "util/util.h"

#include "name_table.h"
#include "dt_common.h"
#include "dt_send.h"
#include "server_class.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

namespace {

class SlotEngine final : public RecordingEngine {
public:
  // Entities created by name take the next free slot from 10 on.
  edict_t *CreateEdict(int) override {
    edict_t *pEdict = &gpGlobals->pEdicts[m_nNextSlot++];
    pEdict->m_fStateFlags = 0;
    return pEdict;
  }
  int m_nNextSlot = 10;
};

class SlideshowDisplay : public ::testing::Test {
protected:
  void SetUp() override {
    engine = &m_Engine;
    m_pOldScreens = g_pStringTableMguiScreen;
    m_pOldMaterials = g_pStringTableMaterials;
    g_pStringTableMguiScreen = &m_Screens;
    g_pStringTableMaterials = &m_Materials;
    filesystem = LoadTestFileSystem();
    ASSERT_NE(filesystem, nullptr);
    filesystem->AddSearchPath(m_Game.Path().c_str(), "GAME");
    m_Game.Write("materials/mgui/lobby/a.mmt", "material\n{\n\"%keywords\" \"red, blue,,  green\"\n}\n");
    m_Game.Write("materials/mgui/lobby/b.mmt", "material\n{\n\"%keywords\" \"blue,yellow\"\n}\n");
    m_Game.Write("materials/mgui/lobby/notes.txt", "not a material");
    m_Game.Write("materials/mgui/bare/readme.txt", "no materials here");
  }
  void TearDown() override {
    for (CBaseEntity *pEntity : m_Created)
      UTIL_Remove(pEntity);
    gEntList.CleanupDeleteList();
    filesystem->RemoveSearchPath(m_Game.Path().c_str(), "GAME");
    filesystem = nullptr;
    g_pStringTableMguiScreen = m_pOldScreens;
    g_pStringTableMaterials = m_pOldMaterials;
  }

  CSlideshowDisplay *Spawn(const char *pDirectory) {
    auto *pShow = static_cast<CSlideshowDisplay *>(CreateEntityByName("mgui_slideshow_display"));
    if (!pShow)
      return nullptr;
    pShow->KeyValue("directory", pDirectory);
    pShow->KeyValue("width#1", "64");
    pShow->KeyValue("height", "32");
    pShow->KeyValue("displaytext", "Welcome");
    pShow->KeyValue("minslidetime", "2.5");
    pShow->Spawn();
    m_Created.push_back(pShow);
    return pShow;
  }
  static void Input(CSlideshowDisplay *pShow, const char *pName, const variant_t &value = variant_t()) {
    EXPECT_TRUE(pShow->AcceptInput(pName, nullptr, nullptr, value, 0)) << pName;
  }
  static std::vector<int> SlideLists(const CSlideshowDisplay *pShow) {
    return {std::begin(pShow->m_chCurrentSlideLists), std::end(pShow->m_chCurrentSlideLists)};
  }

  PlayerWorld m_World{4};
  SlotEngine m_Engine;
  NameTable m_Screens;
  NameTable m_Materials{{"debug/debugempty"}};
  INetworkStringTable *m_pOldScreens = nullptr;
  INetworkStringTable *m_pOldMaterials = nullptr;
  ScratchFolder m_Game;
  std::vector<CBaseEntity *> m_Created;
};

TEST_F(SlideshowDisplay, NetworkTableListsTheSlideshowFields) {
  auto *pShow = static_cast<CSlideshowDisplay *>(CreateEntityByName("mgui_slideshow_display"));
  ASSERT_NE(pShow, nullptr);
  m_Created.push_back(pShow);
  ServerClass *pClass = pShow->GetServerClass();
  EXPECT_STREQ(pClass->GetName(), "CSlideshowDisplay");
  const SendTable *pTable = pClass->m_pTable;
  EXPECT_STREQ(pTable->GetName(), "DT_SlideshowDisplay");
  const struct {
    const char *name;
    SendPropType type;
    int bits;
  } expected[] = {
      {"baseclass", DPT_DataTable, 0},  {"m_bEnabled", DPT_Int, 1},
      {"m_szDisplayText", DPT_String, 0}, {"m_szSlideshowDirectory", DPT_String, 0},
      {"m_chCurrentSlideLists", DPT_DataTable, 0}, {"m_fMinSlideTime", DPT_Float, 11},
      {"m_fMaxSlideTime", DPT_Float, 11}, {"m_iCycleType", DPT_Int, 2},
      {"m_bNoListRepeats", DPT_Int, 1},
  };
  ASSERT_EQ(pTable->GetNumProps(), int(std::size(expected)));
  for (int i = 0; i < pTable->GetNumProps(); ++i) {
    const SendProp *pProp = pTable->GetProp(i);
    EXPECT_STREQ(pProp->m_pVarName, expected[i].name) << i;
    EXPECT_EQ(pProp->m_Type, expected[i].type) << expected[i].name;
    if (expected[i].bits)
      EXPECT_EQ(pProp->m_nBits, expected[i].bits) << expected[i].name;
  }
  EXPECT_STREQ(pTable->GetProp(0)->m_pDataTable->GetName(), "DT_BaseEntity");
  EXPECT_FLOAT_EQ(pTable->GetProp(5)->m_fHighValue, 20.0f);
  EXPECT_FLOAT_EQ(pTable->GetProp(5)->m_fLowValue, 0.0f);
  // The slide lists go out as sixteen unsigned bytes.
  const SendTable *pLists = pTable->GetProp(4)->m_pDataTable;
  ASSERT_NE(pLists, nullptr);
  ASSERT_EQ(pLists->GetNumProps(), CSlideshowDisplay::SLIDESHOW_LIST_COUNT);
  for (int i = 0; i < pLists->GetNumProps(); ++i) {
    EXPECT_EQ(pLists->GetProp(i)->m_Type, DPT_Int);
    EXPECT_EQ(pLists->GetProp(i)->m_nBits, 8);
    EXPECT_TRUE(pLists->GetProp(i)->m_Flags & SPROP_UNSIGNED);
  }
}

TEST_F(SlideshowDisplay, SpawnReadsTheFolderAndMakesItsHiddenScreen) {
  CSlideshowDisplay *pShow = Spawn("lobby");
  ASSERT_NE(pShow, nullptr);
  EXPECT_STREQ(pShow->m_szSlideshowDirectory, "lobby");
  EXPECT_STREQ(pShow->m_szDisplayText, "Welcome");
  EXPECT_FLOAT_EQ(pShow->m_fMinSlideTime, 2.5f);
  EXPECT_FALSE(pShow->m_bEnabled);

  // The empty keyword leads; each keyword once, separators skipped.
  std::vector<std::string> keywords = pShow->Keywords();
  ASSERT_FALSE(keywords.empty());
  EXPECT_EQ(keywords[0], "");
  std::sort(keywords.begin() + 1, keywords.end());
  EXPECT_EQ(keywords, (std::vector<std::string>{"", "blue", "green", "red", "yellow"}));
  EXPECT_NE(m_Materials.FindStringIndex("mgui/lobby/a"), INVALID_STRING_INDEX);
  EXPECT_NE(m_Materials.FindStringIndex("mgui/lobby/b"), INVALID_STRING_INDEX);
  EXPECT_EQ(m_Materials.FindStringIndex("mgui/lobby/notes"), INVALID_STRING_INDEX);

  std::vector<int> lists(16, 255);
  lists[0] = 0;
  EXPECT_EQ(SlideLists(pShow), lists);

  ASSERT_EQ(pShow->ScreenCount(), 1);
  CMGuiScreen *pScreen = pShow->Screen(0);
  ASSERT_NE(pScreen, nullptr);
  EXPECT_STREQ(pScreen->GetClassname(), "mgui_screen");
  EXPECT_STREQ(pScreen->GetPanelName(), "slideshow_display_screen");
  EXPECT_EQ(pScreen->GetOwnerEntity(), pShow);
  EXPECT_EQ(pScreen->GetMoveParent(), pShow);
  EXPECT_EQ(pScreen->m_flWidth, 64.0f);
  EXPECT_EQ(pScreen->m_flHeight, 32.0f);
  EXPECT_EQ(pScreen->m_fScreenFlags, MGUISCREEN_ACTIVE | MGUISCREEN_TRANSPARENT);
  EXPECT_TRUE(pScreen->IsEffectActive(EF_NODRAW)) << "disabled: not drawn";

  // Sent to everyone once, then decided per client.
  EXPECT_TRUE(pShow->edict()->m_fStateFlags & FL_EDICT_ALWAYS);
  pShow->DispatchUpdateTransmitState();
  EXPECT_FALSE(pShow->edict()->m_fStateFlags & FL_EDICT_ALWAYS);

  Input(pShow, "Enable");
  EXPECT_TRUE(pShow->m_bEnabled);
  EXPECT_FALSE(pScreen->IsEffectActive(EF_NODRAW));
  Input(pShow, "Disable");
  Input(pShow, "Disable");
  EXPECT_FALSE(pShow->m_bEnabled);
  EXPECT_TRUE(pScreen->IsEffectActive(EF_NODRAW));

  // Removing the slideshow removes its screen.
  const CBaseHandle hScreen = pScreen->GetRefEHandle();
  UTIL_Remove(pShow);
  m_Created.clear();
  gEntList.CleanupDeleteList();
  EXPECT_EQ(gEntList.LookupEntity(hScreen), nullptr);
}

TEST_F(SlideshowDisplay, AddSlidesFillsTheFreeListsByKeyword) {
  CSlideshowDisplay *pShow = Spawn("lobby");
  ASSERT_NE(pShow, nullptr);
  const auto indexOf = [&](const char *pKeyword) {
    const auto &keywords = pShow->Keywords();
    return int(std::find(keywords.begin(), keywords.end(), pKeyword) - keywords.begin());
  };
  variant_t value;
  Input(pShow, "RemoveAllSlides");
  EXPECT_EQ(SlideLists(pShow), std::vector<int>(16, 255));
  const struct {
    const char *keyword;
    int expected; // index written to the next free entry; -1: nothing
  } cases[] = {{"green", indexOf("green")}, {"", 0}, {"purple", -1}, {"gree", -1}, {"red", indexOf("red")}};
  std::vector<int> lists;
  for (const auto &c : cases) {
    value.SetString(AllocPooledString(c.keyword));
    Input(pShow, "AddSlides", value);
    if (c.expected >= 0)
      lists.push_back(c.expected);
    std::vector<int> expected = lists;
    expected.resize(16, 255);
    EXPECT_EQ(SlideLists(pShow), expected) << "'" << c.keyword << "'";
  }
  // Once all sixteen are used, more keywords change nothing.
  value.SetString(AllocPooledString("blue"));
  for (int i = 0; i < 14; ++i)
    Input(pShow, "AddSlides", value);
  const std::vector<int> full = SlideLists(pShow);
  EXPECT_EQ(std::count(full.begin(), full.end(), 255), 0);
  Input(pShow, "AddSlides", value);
  EXPECT_EQ(SlideLists(pShow), full);

  // A folder without materials has no keywords, nor has one outside
  // materials/mgui/: nothing is added.
  m_Game.Write("materials/outside/c.mmt", "material\n{\n\"%keywords\" \"secret\"\n}\n");
  for (const char *pFolder : {"bare", "../outside", "lobby/../../outside", "/materials/outside"}) {
    CSlideshowDisplay *pOther = Spawn(pFolder);
    ASSERT_NE(pOther, nullptr);
    EXPECT_TRUE(pOther->Keywords().empty()) << pFolder;
    Input(pOther, "RemoveAllSlides");
    value.SetString(AllocPooledString(""));
    Input(pOther, "AddSlides", value);
    EXPECT_EQ(SlideLists(pOther), std::vector<int>(16, 255)) << pFolder;
  }
}

TEST_F(SlideshowDisplay, TypedInputsStoreTheirValueOrZero) {
  CSlideshowDisplay *pShow = Spawn("lobby");
  ASSERT_NE(pShow, nullptr);
  variant_t asInt, asFloat, asBool, asText, none;
  asInt.SetInt(3);
  asFloat.SetFloat(7.5f);
  asBool.SetBool(true);
  asText.SetString(AllocPooledString("Now showing"));
  const auto read = [](const CSlideshowDisplay *p, const char *pInput) -> std::string {
    const std::string input = pInput;
    if (input == "SetMinSlideTime")
      return std::to_string(p->m_fMinSlideTime);
    if (input == "SetMaxSlideTime")
      return std::to_string(p->m_fMaxSlideTime);
    if (input == "SetCycleType")
      return std::to_string(p->m_iCycleType);
    if (input == "SetNoListRepeats")
      return p->m_bNoListRepeats ? "true" : "false";
    return p->m_szDisplayText;
  };
  using Handler = void (CSlideshowDisplay::*)(inputdata_t &);
  const struct {
    const char *input;
    Handler handler;
    const variant_t &value;
    std::string stored;
  } cases[] = {
      {"SetMinSlideTime", &CSlideshowDisplay::InputSetMinSlideTime, asFloat, std::to_string(7.5f)},
      {"SetMinSlideTime", &CSlideshowDisplay::InputSetMinSlideTime, asText, std::to_string(0.0f)},
      {"SetMaxSlideTime", &CSlideshowDisplay::InputSetMaxSlideTime, asFloat, std::to_string(7.5f)},
      {"SetMaxSlideTime", &CSlideshowDisplay::InputSetMaxSlideTime, asInt, std::to_string(0.0f)},
      {"SetCycleType", &CSlideshowDisplay::InputSetCycleType, asInt, "3"},
      {"SetCycleType", &CSlideshowDisplay::InputSetCycleType, asFloat, "0"},
      {"SetNoListRepeats", &CSlideshowDisplay::InputSetNoListRepeats, asBool, "true"},
      {"SetNoListRepeats", &CSlideshowDisplay::InputSetNoListRepeats, asInt, "false"},
      {"SetDisplayText", &CSlideshowDisplay::InputSetDisplayText, asText, "Now showing"},
      {"SetDisplayText", &CSlideshowDisplay::InputSetDisplayText, asInt, ""},
  };
  for (const auto &c : cases) {
    // Set a known other value first through the named input.
    Input(pShow, "SetDisplayText", asText);
    pShow->m_fMinSlideTime = pShow->m_fMaxSlideTime = 1.0f;
    pShow->m_iCycleType = 1;
    pShow->m_bNoListRepeats = true;
    inputdata_t data;
    data.value = c.value;
    (pShow->*c.handler)(data);
    EXPECT_EQ(read(pShow, c.input), c.stored) << c.input << " given type " << int(c.value.FieldType());
  }

  // Through the input path: a matching type is stored as given, and a text
  // input sent no value clears the caption.
  Input(pShow, "SetCycleType", asInt);
  EXPECT_EQ(pShow->m_iCycleType, 3);
  Input(pShow, "SetMaxSlideTime", asFloat);
  EXPECT_FLOAT_EQ(pShow->m_fMaxSlideTime, 7.5f);
  Input(pShow, "SetDisplayText", none);
  EXPECT_STREQ(pShow->m_szDisplayText, "");
  // A longer caption is cut to the field.
  Input(pShow, "SetDisplayText", variant_t());
  variant_t longText;
  longText.SetString(AllocPooledString(std::string(300, 'x').c_str()));
  Input(pShow, "SetDisplayText", longText);
  EXPECT_EQ(std::string(pShow->m_szDisplayText), std::string(127, 'x'));
}

} // namespace
