// Server plugin messages: which message may show by its level, how long it
// stays, what the dialog holds for each kind, and the commands a chosen
// option or an entered line queue. The clock is the test's.
#include "engine/console/cbuf_test_util.h"
#include "engine/console/console_fixture.h"

#include "client/cl_pluginhelpers.h"
#include "net/netmessages_svc.h"
#include "engine/ui/progress_recorder.h"

#include "basis1/keyvalues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>

namespace {

struct TreeDeleter {
  void operator()(KeyValues *p) const { p->deleteThis(); }
};
using Tree = std::unique_ptr<KeyValues, TreeDeleter>;

Tree Message(const char *pName, const char *pTitle, int nLevel = -1, int nTime = -1) {
  Tree tree(new KeyValues(pName));
  tree->SetString("title", pTitle);
  if (nLevel >= 0)
    tree->SetInt("level", nLevel);
  if (nTime >= 0)
    tree->SetInt("time", nTime);
  return tree;
}

class PluginUITest : public EngineCommandTest {
protected:
  void SetUp() override {
    EngineCommandTest::SetUp();
    SetEngineMGui(&m_UI);
    m_pManager = std::make_unique<CPluginUIManager>();
  }
  void TearDown() override {
    m_pManager.reset();
    SetEngineMGui(nullptr);
    Run("cl_showpluginmessages 1");
    EngineCommandTest::TearDown();
  }
  std::string Show(int nKind, const Tree &tree, double flNow) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    m_pManager->Show(nKind, tree.get(), flNow);
    std::string out = testing::internal::GetCapturedStdout();
    return out + testing::internal::GetCapturedStderr();
  }
  bool Shown() const { return m_pManager->HudMessage()->IsVisible(); }
  const char *Title() const { return m_pManager->HudMessage()->Message()->GetText(); }
  std::vector<std::string> Sequences() const {
    return m_pManager->HudMessage()->Animations()->StartedSequences();
  }

  ProgressRecorder m_UI;
  std::unique_ptr<CPluginUIManager> m_pManager;
};

TEST_F(PluginUITest, LowerLevelsWinAndEqualOnesWait) {
  Show(PLUGIN_MESSAGE, Message("first", "one", 5), 100.0);
  EXPECT_STREQ(Title(), "one");
  Show(PLUGIN_MESSAGE, Message("second", "two", 5), 100.0);
  EXPECT_STREQ(Title(), "one");
  Show(PLUGIN_MESSAGE, Message("third", "three", 3), 100.0);
  EXPECT_STREQ(Title(), "three");
  EXPECT_EQ(m_pManager->Threshold(), 3);
}

TEST_F(PluginUITest, AMessageWithoutLevelShowsOnlyAloneAndBlocksUntilHidden) {
  Show(PLUGIN_MESSAGE, Message("busy", "busy", 7), 100.0);
  Show(PLUGIN_MESSAGE, Message("nolevel", "no level"), 100.0);
  EXPECT_STREQ(Title(), "busy");
  m_pManager->HideAll();
  Show(PLUGIN_MESSAGE, Message("nolevel", "no level"), 100.0);
  EXPECT_STREQ(Title(), "no level");
  Show(PLUGIN_MESSAGE, Message("another", "another without level"), 100.0);
  EXPECT_STREQ(Title(), "no level");
}

TEST_F(PluginUITest, TimeIsClampedAndAnOpenMenuShellHoldsTheMessage) {
  const struct {
    int m_nTime;
    double m_flGone; // the first whole second after which it is hidden
  } cases[] = {{5, 110.0}, {100, 200.0}, {500, 300.0}};
  for (const auto &c : cases) {
    m_pManager->HideAll();
    Show(PLUGIN_TEXT, Message("t", "text", 1, c.m_nTime), 100.25);
    m_pManager->Tick(c.m_flGone);
    EXPECT_EQ(m_pManager->Threshold(), 1) << c.m_nTime; // due at exactly the whole second, not gone yet
    m_pManager->Tick(c.m_flGone + 0.01);
    EXPECT_EQ(m_pManager->Threshold(), kPluginNoPriority) << c.m_nTime;
    EXPECT_FALSE(m_pManager->Dialog()->IsVisible()) << c.m_nTime;
  }

  Show(PLUGIN_TEXT, Message("t", "text", 1, 10), 100.0);
  m_UI.m_bMenuShell = true;
  m_pManager->Tick(500.0);
  EXPECT_EQ(m_pManager->Threshold(), 1);
  m_UI.m_bMenuShell = false;
  m_pManager->Tick(500.0);
  EXPECT_EQ(m_pManager->Threshold(), kPluginNoPriority);
}

TEST_F(PluginUITest, TheNotificationShowsShrinksAndHides) {
  Show(PLUGIN_MESSAGE, Message("m", "a plain message"), 100.0);
  EXPECT_TRUE(Shown());
  EXPECT_FALSE(m_pManager->Dialog()->IsVisible()); // a plain message has no dialog
  int x, y, w, h;
  m_pManager->GetHudMessagePosition(x, y, w, h);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(w, int(strlen("a plain message")) * 8 + 50);
  Show(PLUGIN_MESSAGE, Message("long", std::string(100, 'x').c_str(), 1), 100.0);
  m_pManager->GetHudMessagePosition(x, y, w, h);
  EXPECT_EQ(w, 400);
  m_pManager->Tick(110.5);
  EXPECT_EQ(Sequences(), (std::vector<std::string>{"PluginMessageShow", "PluginMessageShow",
                                                   "PluginMessageHide", "PluginMessageHide"}));
}

TEST_F(PluginUITest, MenuOptionsBecomeButtonsAndAClickRunsItsCommand) {
  Tree menu = Message("menu", "Pick one", 1);
  menu->SetString("msg", "Choose");
  for (const auto &[key, text, command] :
       {std::tuple{"1", "Say hi", "say hi"}, std::tuple{"2", "Kill", "kill"}}) {
    KeyValues *pOption = menu->FindKey(key, true);
    pOption->SetString("msg", text);
    pOption->SetString("command", command);
  }
  Show(PLUGIN_MENU, menu, 100.0);
  CPluginMenuShellDialog *pDialog = m_pManager->Dialog();
  EXPECT_TRUE(pDialog->IsVisible());
  EXPECT_STREQ(pDialog->GetTitle(), "Pick one");
  EXPECT_TRUE(pDialog->Menu()->IsVisible());
  auto *pSecond = static_cast<mgui::Button *>(pDialog->Menu()->FindChildByName("option2"));
  ASSERT_NE(pSecond, nullptr);
  EXPECT_STREQ(pSecond->GetText(), "Kill");
  EXPECT_EQ(pDialog->Menu()->FindChildByName("option3"), nullptr);
  pSecond->DoClick();
  EXPECT_EQ(QueuedCommands(), std::vector<std::string>{"kill"});
  EXPECT_FALSE(pDialog->IsVisible());
  EXPECT_EQ(m_pManager->Threshold(), kPluginNoPriority);
}

TEST_F(PluginUITest, AnEntryQueuesItsLineBetweenMarkers) {
  Tree entry = Message("entry", "Speak", 1);
  entry->SetString("msg", "What do you say?");
  entry->SetString("command", "say");
  Show(PLUGIN_ENTRY, entry, 100.0);
  CPluginMenuShellDialog *pDialog = m_pManager->Dialog();
  EXPECT_TRUE(pDialog->Entry()->IsVisible());
  EXPECT_STREQ(pDialog->EntryLabel()->GetText(), "What do you say?");
  EXPECT_STREQ(pDialog->CloseButton()->GetText(), "#menushell_OK");
  pDialog->Entry()->SetText("hello");
  pDialog->CloseButton()->DoClick();
  const std::vector<std::string> queued = QueuedCommands();
  ASSERT_EQ(queued.size(), 3u);
  // The markers: the letter c before, d after, each with its own code.
  EXPECT_NE(queued[0].find(" c "), std::string::npos) << queued[0];
  EXPECT_NE(queued[2].find(" d "), std::string::npos) << queued[2];
  EXPECT_EQ(queued[1], "say hello");
  EXPECT_FALSE(pDialog->IsVisible());
}

TEST_F(PluginUITest, TextPagesInvalidKindsAndAskConnect) {
  Tree text = Message("text", "Rules", 2);
  text->SetString("msg", "Be nice.");
  Show(PLUGIN_TEXT, text, 100.0);
  EXPECT_STREQ(m_pManager->Dialog()->Text()->GetText(), "Be nice.");
  m_pManager->HideAll();
  EXPECT_NE(Show(9, Message("odd", "odd", 1), 100.0).find("Invalid menu type (9)"), std::string::npos);
  m_pManager->HideAll();
  // The question without an address is only noted for developers.
  Show(PLUGIN_ASKCONNECT, Message("ask", ""), 100.0);
  EXPECT_FALSE(m_pManager->Dialog()->IsVisible());
  EXPECT_EQ(m_pManager->Threshold(), kPluginNoPriority);
}

TEST_F(PluginUITest, TheSettingOffShowsNothingAndMakesNoManager) {
  Run("cl_showpluginmessages 0");
  Tree tree = Message("m", "hidden");
  CL_ShowPluginMessage(PLUGIN_MESSAGE, tree.get());
  CL_ShowPluginMessage(PLUGIN_MESSAGE, nullptr);
  EXPECT_EQ(CL_PluginUIManager(), nullptr);

  // The server's menu message, as the client state receives it.
  Run("cl_showpluginmessages 1");
  SVC_Menu menu(PLUGIN_MESSAGE, tree.get());
  GetBaseLocalClient().ProcessMenu(&menu);
  ASSERT_NE(CL_PluginUIManager(), nullptr);
  EXPECT_STREQ(CL_PluginUIManager()->HudMessage()->Message()->GetText(), "hidden");
  CL_ShutdownPluginUI();
}

} // namespace
