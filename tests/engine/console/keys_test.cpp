// Key bindings: the console commands, lookups, default keys, the lines
// written to the configuration, and a button event's way to the command
// buffer.
#include "console/keys.h"

#include "basis1/commandbuffer.h"
#include "basis1/utlbuffer.h"
#include "cbuf_test_util.h"
#include "console/cmd.h"
#include "console_test_util.h"
#include "ui/enginemgui.h"

#include <string>
#include <vector>

namespace {

class KeysTest : public EngineConsoleTest {
protected:
  void TearDown() override {
    Key_Shutdown();
    Key_ResetDefaults();
    SetActiveSplitScreenSlot(0);
    SetEngineMGui(nullptr);
    EngineConsoleTest::TearDown();
  }
  static std::string Binding(const char *pKey) {
    const char *pBinding = Key_GetBinding(Key_CodeForName(pKey));
    return pBinding ? pBinding : "<none>";
  }
};

TEST_F(KeysTest, KeyNamesRoundTrip) {
  for (ButtonCode_t code = KEY_FIRST; code < BUTTON_CODE_LAST; ++code) {
    const char *pName = Key_NameForCode(code);
    ASSERT_TRUE(*pName) << code;
    EXPECT_EQ(Key_CodeForName(pName), code) << pName;
  }
  EXPECT_EQ(Key_CodeForName("escape"), KEY_ESCAPE);
  EXPECT_EQ(Key_CodeForName("`"), KEY_BACKQUOTE);
  EXPECT_EQ(Key_CodeForName("nosuchkey"), BUTTON_CODE_INVALID);
  EXPECT_EQ(Key_CodeForName(""), BUTTON_CODE_INVALID);
}

TEST_F(KeysTest, BindUnbindAndUnbindAll) {
  Run("bind w +forward");
  Run("bind escape quit");
  Run("bind ` toggleconsole");
  Run("bind nosuchkey jump");
  EXPECT_EQ(Binding("W"), "+forward");
  EXPECT_EQ(Binding("ESCAPE"), "cancelselect"); // escape always cancels
  EXPECT_EQ(Binding("`"), "toggleconsole");
  EXPECT_EQ(Key_CountBindings(), 3);

  Run("unbind escape");
  EXPECT_EQ(Binding("ESCAPE"), "cancelselect");
  Run("unbind w");
  EXPECT_EQ(Binding("W"), "");
  EXPECT_EQ(Key_CountBindings(), 2);

  Run("bind a +moveleft");
  Run("unbindall");
  EXPECT_EQ(Binding("A"), "");
  EXPECT_EQ(Binding("ESCAPE"), "cancelselect");
  EXPECT_EQ(Binding("`"), "toggleconsole");
  EXPECT_EQ(Key_GetBinding(BUTTON_CODE_LAST), nullptr);
  EXPECT_EQ(Key_GetBinding(-1), nullptr);
}

TEST_F(KeysTest, JoystickBindingFollowsTheActiveSlot) {
  SetActiveSplitScreenSlot(1);
  Run("bind JOY3 +jump");
  SetActiveSplitScreenSlot(0);
  EXPECT_EQ(Binding("J2_JOY3"), "+jump");
  EXPECT_EQ(Binding("JOY3"), "<none>");
}

TEST_F(KeysTest, FindsKeysForCommands) {
  Run("bind c toggle_duck");
  Run("bind x \"+attack;+use\"");
  Run("bind y +use");
  EXPECT_EQ(Key_CodeForBinding("duck"), Key_CodeForName("C"));
  EXPECT_EQ(Key_CodeForBinding("+duck"), Key_CodeForName("C"));
  EXPECT_EQ(Key_CodeForBinding("use"), Key_CodeForName("X"));
  EXPECT_EQ(Key_CodeForBinding("+USE", 1), Key_CodeForName("Y"));
  EXPECT_EQ(Key_CodeForBinding("use", 2), BUTTON_CODE_INVALID);
  EXPECT_EQ(Key_CodeForBinding("use", 0, BINDINGLOOKUP_JOYSTICKONLY), BUTTON_CODE_INVALID);
  EXPECT_STREQ(Key_BindingForKey("attack"), "X");
}

TEST_F(KeysTest, WritesBindLines) {
  Run("bind a +moveleft");
  Run("bind JOY1 +jump");
  SetActiveSplitScreenSlot(1);
  Run("bind JOY1 +duck");
  SetActiveSplitScreenSlot(0);
  Run("bind b \"\"");
  CUtlBuffer all(0, 0, CUtlBuffer::TEXT_BUFFER);
  Key_WriteBindings(all, -1);
  EXPECT_EQ(std::string(static_cast<const char *>(all.Base()), all.TellPut()),
            "bind \"A\" \"+moveleft\"\nbind \"JOY1\" \"+jump\"\n");
  CUtlBuffer second(0, 0, CUtlBuffer::TEXT_BUFFER);
  Key_WriteBindings(second, 1);
  EXPECT_EQ(std::string(static_cast<const char *>(second.Base()), second.TellPut()),
            "bind \"J2_JOY1\" \"+duck\"\n");
}

TEST_F(KeysTest, DefaultKeysAndForcebind) {
  ScratchFolder game;
  game.Write("scripts/kb_def.lst", "// defaults\n\"W\" \"+forward\"\n\"SPACE\" \"+jump\"\n\"E\" \"+use\"\n");
  g_pFullFileSystem->AddSearchPath(game.Path().c_str(), "GAME");
  EXPECT_STREQ(Key_DefaultKeyForCommand("+forward"), "W");
  EXPECT_STREQ(Key_DefaultKeyForCommand("JUMP"), "SPACE"); // contained, any case
  EXPECT_EQ(Key_DefaultKeyForCommand("+reload"), nullptr);

  Run("bind e +attack");
  Run("bind r +reload");
  Run("forcebind +forward +use +reload");
  EXPECT_EQ(Binding("W"), "+forward"); // its free default key
  EXPECT_EQ(Binding("F"), "+use");     // E was taken: the next free key
  EXPECT_EQ(Binding("R"), "");         // not listed: obsolete
}

TEST_F(KeysTest, MissingDefaultListChangesNothing) {
  Run("bind w +forward");
  EXPECT_EQ(Key_DefaultKeyForCommand("+forward"), nullptr);
  EXPECT_EQ(Binding("W"), "+forward");
}

class FakeUI final : public IEngineMGui {
public:
  bool IsInitialized() override { return true; }
  void UpdateButtonState(const KeyEvent_t &) override {}
  bool IsMenuShellVisible() override { return false; }
  void HideMenuShell() override {}
  bool Key_Event(const KeyEvent_t &event) override { return event.m_nCode == m_nTakes; }
  bool IsAppModalPanelOpen() override { return false; }
  void ShowConsole() override {}
  bool IsConsoleVisible() override { return false; }
  void HideConsole() override {}
  void ClearConsole() override {}
  void SetMGUIDirectories() override {}
  void UpdateProgressBar(int) override {}
  ButtonCode_t m_nTakes = BUTTON_CODE_INVALID;
};

TEST_F(KeysTest, EventsReachTheBindingLayer) {
  FakeUI ui;
  SetEngineMGui(&ui);
  QueuedCommands();
  const ButtonCode_t w = Key_CodeForName("W");
  const ButtonCode_t t = Key_CodeForName("T");
  Run("bind w +forward");
  Run("bind t toggleconsole");
  Key_Event(KEY_EVENT_PRESSED, w);
  Key_Event(KEY_EVENT_PRESSED, w); // no change of state: dropped
  Key_Event(KEY_EVENT_RELEASED, w);
  Key_Event(KEY_EVENT_PRESSED, t);
  Key_Event(KEY_EVENT_RELEASED, t);
  Key_Event(KEY_EVENT_PRESSED, KEY_LSHIFT);
  Key_Event(KEY_EVENT_PRESSED, t); // not with a modifier held
  Key_Event(KEY_EVENT_RELEASED, t);
  Key_Event(KEY_EVENT_RELEASED, KEY_LSHIFT);
  EXPECT_EQ(QueuedCommands(), (std::vector<std::string>{"+forward " + std::to_string(w),
                                                        "-forward " + std::to_string(w), "toggleconsole"}));

  // A press the UI layer took keeps its release from the binding.
  ui.m_nTakes = w;
  Key_Event(KEY_EVENT_PRESSED, w);
  ui.m_nTakes = BUTTON_CODE_INVALID;
  Key_Event(KEY_EVENT_RELEASED, w);
  EXPECT_EQ(QueuedCommands(), std::vector<std::string>{});
}

// The client library's raw hook answers false, so a loaded client sees each
// press and then leaves it to its key handler and the bindings; only a key
// the handler swallows (answer 0) keeps its binding from running. Releases
// go straight to the layer that took the press.
class FakeClient final : public IClientKeyInput {
public:
  int IN_KeyEvent(bool, ButtonCode_t code, const char *) override { return code == m_nSwallows ? 0 : 1; }
  void OnKeyBindingChanged(ButtonCode_t, const char *, const char *) override {}
  bool KeyHook(const KeyEvent_t &) override {
    ++m_nHooked;
    return false;
  }
  ButtonCode_t m_nSwallows = BUTTON_CODE_INVALID;
  int m_nHooked = 0;
};

TEST_F(KeysTest, ClientHookLeavesKeysToTheBindings) {
  FakeUI ui;
  FakeClient client;
  SetEngineMGui(&ui);
  SetClientKeyInput(&client);
  QueuedCommands();
  Run("bind j +jump");
  Run("bind k kill");
  const ButtonCode_t j = Key_CodeForName("J");
  const ButtonCode_t k = Key_CodeForName("K");
  client.m_nSwallows = k;
  Key_Event(KEY_EVENT_PRESSED, j);
  Key_Event(KEY_EVENT_RELEASED, j);
  Key_Event(KEY_EVENT_PRESSED, k);
  Key_Event(KEY_EVENT_RELEASED, k);
  SetClientKeyInput(nullptr);
  EXPECT_EQ(client.m_nHooked, 2);
  EXPECT_EQ(QueuedCommands(), (std::vector<std::string>{"+jump " + std::to_string(j), "-jump " + std::to_string(j)}));
}

TEST_F(KeysTest, TrappingSwallowsOnePress) {
  FakeUI ui;
  SetEngineMGui(&ui);
  QueuedCommands();
  Run("bind g impulse");
  const ButtonCode_t g = Key_CodeForName("G");
  Key_StartTrapMode();
  Key_Event(KEY_EVENT_PRESSED, g);
  Key_Event(KEY_EVENT_RELEASED, g);
  ButtonCode_t trapped = BUTTON_CODE_INVALID;
  ASSERT_TRUE(Key_CheckDoneTrapping(trapped));
  EXPECT_EQ(trapped, g);
  EXPECT_FALSE(Key_CheckDoneTrapping(trapped));
  EXPECT_EQ(QueuedCommands(), std::vector<std::string>{});
}

} // namespace
