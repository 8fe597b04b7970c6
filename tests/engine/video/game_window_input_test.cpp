// The main window's input: keyboard, mouse and text events injected into the
// display layer's queue (SDL's dummy video driver) come out as input records,
// and the main window hands them to the key bindings; command lines a second
// instance forwards run in the command buffer.
#include "engine/console/cbuf_test_util.h"
#include "engine/console/console_test_util.h"
#include "ui/enginemgui.h"
#include "video/game_window.h"
#include "console/keys.h"
#include "window/window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Rec {
  int32_t m_nType, m_nData, m_nData2, m_nData3;
  bool operator==(const Rec &) const = default;
};
std::ostream &operator<<(std::ostream &os, const Rec &r) {
  return os << "{" << r.m_nType << ", " << r.m_nData << ", " << r.m_nData2 << ", " << r.m_nData3 << "}";
}

class UIReady final : public IEngineMGui {
public:
  bool IsInitialized() override { return true; }
  void UpdateButtonState(const KeyEvent_t &) override {}
  bool IsMenuShellVisible() override { return false; }
  void HideMenuShell() override {}
  bool Key_Event(const KeyEvent_t &) override { return false; }
  bool IsAppModalPanelOpen() override { return false; }
  void ShowConsole() override {}
  bool IsConsoleVisible() override { return false; }
  void HideConsole() override {}
  void ClearConsole() override {}
  void SetMGUIDirectories() override {}
  void UpdateProgressBar(int) override {}
};

class WindowInputTest : public EngineConsoleTest {
protected:
  void SetUp() override {
    EngineConsoleTest::SetUp();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!window::Init())
      GTEST_SKIP() << "SDL's dummy video driver is not available";
    Drain();
  }
  void TearDown() override {
    window::Shutdown();
    Key_Shutdown();
    SetEngineMGui(nullptr);
    EngineConsoleTest::TearDown();
  }

  static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }
  static void Key(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode, bool bRepeat = false) {
    SDL_Event event{};
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = bRepeat ? 1 : 0;
    event.key.keysym.sym = sym;
    event.key.keysym.scancode = scancode;
    Push(event);
  }
  static void Mouse(Uint32 type, Uint8 button, Uint8 clicks = 1) {
    SDL_Event event{};
    event.button.type = type;
    event.button.button = button;
    event.button.clicks = clicks;
    Push(event);
  }
  static void Focus(Uint8 which) {
    SDL_Event event{};
    event.window.type = SDL_WINDOWEVENT;
    event.window.event = which;
    Push(event);
  }
  // Every record pending, taken nMax at a time.
  static std::vector<Rec> Drain(int nMax = 16) {
    std::vector<Rec> out;
    window::InputRecord records[16];
    int n;
    while ((n = window::PollEvents(records, nMax)) > 0) {
      for (int i = 0; i < n; ++i)
        out.push_back({records[i].m_nType, records[i].m_nData, records[i].m_nData2, records[i].m_nData3});
    }
    return out;
  }
  static int Code(const char *pName) { return Key_CodeForName(pName); }
};

TEST_F(WindowInputTest, KeysBecomeTheEngineButtonCodes) {
  struct Case {
    SDL_Keycode m_Sym;
    SDL_Scancode m_Scancode;
    const char *m_pName; // null: the engine has no code for it
  } cases[] = {
      {'w', SDL_SCANCODE_W, "W"},
      {'q', SDL_SCANCODE_A, "Q"},     // a layout's letter, not the key's position
      {0xE9, SDL_SCANCODE_2, "2"},    // a character without a name: by position
      {'^', SDL_SCANCODE_GRAVE, "`"}, // the console key on any layout
      {'0', SDL_SCANCODE_0, "0"},
      {';', SDL_SCANCODE_SEMICOLON, "SEMICOLON"},
      {'\\', SDL_SCANCODE_BACKSLASH, "\\"},
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, "ESCAPE"},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, "ENTER"},
      {SDLK_KP_0, SDL_SCANCODE_KP_0, "KP_INS"},
      {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, "KP_DEL"},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, "KP_ENTER"},
      {SDLK_F1, SDL_SCANCODE_F1, "F1"},
      {SDLK_F12, SDL_SCANCODE_F12, "F12"},
      {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, "SHIFT"},
      {SDLK_RCTRL, SDL_SCANCODE_RCTRL, "RCTRL"},
      {SDLK_RALT, SDL_SCANCODE_RALT, "RALT"},
      {SDLK_LGUI, SDL_SCANCODE_LGUI, "LWIN"},
      {SDLK_UP, SDL_SCANCODE_UP, "UPARROW"},
      {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, "PGDN"},
      {SDLK_PAUSE, SDL_SCANCODE_PAUSE, "PAUSE"},
      {SDLK_F13, SDL_SCANCODE_F13, nullptr},
  };
  for (const Case &c : cases) {
    Key(SDL_KEYDOWN, c.m_Sym, c.m_Scancode);
    Key(SDL_KEYDOWN, c.m_Sym, c.m_Scancode, true);
    Key(SDL_KEYUP, c.m_Sym, c.m_Scancode);
    std::vector<Rec> expected;
    if (c.m_pName) {
      const int code = Code(c.m_pName);
      ASSERT_GT(code, 0) << c.m_pName;
      // The press, its code typed, the repeat's code typed, the release.
      expected = {{0, code, 0, 0}, {202, code, 0, 0}, {202, code, 0, 0}, {1, code, 0, 0}};
    }
    EXPECT_EQ(Drain(), expected) << (c.m_pName ? c.m_pName : "unnamed");
  }
}

TEST_F(WindowInputTest, MouseButtonsWheelAndMotion) {
  const int mouse1 = Code("MOUSE1"), mouse5 = Code("MOUSE5");
  const int up = Code("MWHEELUP"), down = Code("MWHEELDOWN");
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
  Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2);
  Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 2);
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X2);
  Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_X2);
  Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT); // never pressed: no release
  EXPECT_EQ(Drain(), (std::vector<Rec>{{0, mouse1, 0, 0},
                                       {1, mouse1, 0, 0},
                                       {2, mouse1, 0, 0},
                                       {1, mouse1, 0, 0},
                                       {0, mouse5, 0, 0},
                                       {1, mouse5, 0, 0}}));

  struct Case {
    Sint32 m_nY;
    Uint32 m_Direction;
    std::vector<Rec> m_Expected;
  } wheels[] = {
      {2, SDL_MOUSEWHEEL_NORMAL, {{0, up, 0, 0}, {1, up, 0, 0}, {0, up, 0, 0}, {1, up, 0, 0}, {3, 2, 2, 2}}},
      {1, SDL_MOUSEWHEEL_FLIPPED, {{0, down, 0, 0}, {1, down, 0, 0}, {3, 2, 1, -1}}},
      {0, SDL_MOUSEWHEEL_NORMAL, {}},
  };
  for (const Case &c : wheels) {
    SDL_Event event{};
    event.wheel.type = SDL_MOUSEWHEEL;
    event.wheel.y = c.m_nY;
    event.wheel.direction = c.m_Direction;
    Push(event);
    EXPECT_EQ(Drain(), c.m_Expected) << c.m_nY;
  }
  // A wild report is bounded: at most eight clicks, and the total goes on.
  SDL_Event wild{};
  wild.wheel.type = SDL_MOUSEWHEEL;
  wild.wheel.y = INT32_MIN;
  Push(wild);
  std::vector<Rec> records = Drain();
  ASSERT_EQ(records.size(), 17u);
  EXPECT_EQ(records.back(), (Rec{3, 2, -7, -8}));

  SDL_Event motion{};
  motion.motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 40;
  motion.motion.y = 30;
  motion.motion.xrel = 5;
  motion.motion.yrel = 0; // no change: no record
  Push(motion);
  EXPECT_EQ(Drain(), (std::vector<Rec>{{3, 0, 40, 5}}));
}

TEST_F(WindowInputTest, TextBecomesCodePoints) {
  struct Case {
    const char *m_pText;
    std::vector<int32_t> m_CodePoints;
  } cases[] = {
      {"a", {'a'}},
      {"\xC3\xA9z", {0xE9, 'z'}},
      {"\xF0\x9F\x98\x80", {0x1F600}}, // beyond UTF-16's first plane
      {"\xFF\xFE", {}},                // malformed: nothing typed
      {"\xE2\x82", {}},                // cut short
  };
  for (const Case &c : cases) {
    SDL_Event event{};
    event.text.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, c.m_pText, sizeof(event.text.text));
    Push(event);
    std::vector<Rec> expected;
    for (int32_t cp : c.m_CodePoints)
      expected.push_back({4, cp, 0, 0});
    EXPECT_EQ(Drain(), expected) << c.m_pText;
  }
}

// Switching away with keys held releases them, so nothing stays down; the
// window system's own late releases are not given twice.
TEST_F(WindowInputTest, FocusLossReleasesHeldButtons) {
  const int w = Code("W"), shift = Code("SHIFT"), mouse1 = Code("MOUSE1");
  Key(SDL_KEYDOWN, 'w', SDL_SCANCODE_W);
  Key(SDL_KEYDOWN, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT);
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
  Key(SDL_KEYUP, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT);
  Focus(SDL_WINDOWEVENT_FOCUS_LOST);
  Key(SDL_KEYUP, 'w', SDL_SCANCODE_W);
  Focus(SDL_WINDOWEVENT_FOCUS_GAINED);
  // One record per call: the records of one event wait their turn in order.
  EXPECT_EQ(Drain(1), (std::vector<Rec>{{0, w, 0, 0},
                                        {202, w, 0, 0},
                                        {0, shift, 0, 0},
                                        {202, shift, 0, 0},
                                        {0, mouse1, 0, 0},
                                        {1, shift, 0, 0},
                                        {1, w, 0, 0},
                                        {1, mouse1, 0, 0},
                                        {window::kEventActivate, 0, 0, 0},
                                        {window::kEventActivate, 1, 0, 0}}));
}

TEST_F(WindowInputTest, TheFramePumpRunsBindings) {
  UIReady ui;
  SetEngineMGui(&ui);
  Run("bind w +forward");
  Run("bind mwheelup invnext");
  QueuedCommands();
  const std::string w = std::to_string(Code("W"));
  CGame game;
  Focus(SDL_WINDOWEVENT_FOCUS_GAINED);
  Key(SDL_KEYDOWN, 'w', SDL_SCANCODE_W);
  Key(SDL_KEYDOWN, 'w', SDL_SCANCODE_W, true);
  SDL_Event wheel{};
  wheel.wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 1;
  Push(wheel);
  game.DispatchInputEvents();
  EXPECT_EQ(QueuedCommands(), (std::vector<std::string>{"+forward " + w, "invnext"}));
  EXPECT_TRUE(game.IsAppActive());

  // Alt-tab with W held: the movement stops.
  Focus(SDL_WINDOWEVENT_FOCUS_LOST);
  game.DispatchInputEvents();
  EXPECT_EQ(QueuedCommands(), std::vector<std::string>{"-forward " + w});
  EXPECT_FALSE(game.IsAppActive());
}

class ForwardedCommandTest : public EngineConsoleTest {
protected:
  // A name of this test's own, so that a running game or another test
  // listening under the real class is not disturbed.
  std::string m_Class = "MorvaneTest." + std::to_string(getpid());
};

TEST_F(ForwardedCommandTest, ForwardedLinesRunInTheCommandBuffer) {
  CGame game;
  game.ServeForwardedCommands(); // not listening yet: nothing, at once
  game.ListenForForwardedCommands(m_Class.c_str());
  QueuedCommands();
  struct Case {
    std::string m_Bytes;
    std::vector<std::string> m_Commands;
  } cases[] = {
      {std::string("load save;exec x.cfg;", 22), {"load save", "exec x.cfg"}}, // the launcher's zero ends it
      {"echo one", {"echo one"}},                                              // no zero: the whole message
      {std::string("echo two\0echo hidden", 20), {"echo two"}},
      {"", {}},
  };
  for (const Case &c : cases) {
    os::CopyDataResult result = os::COPYDATA_NO_RECEIVER;
    std::thread sender([&] {
      result = os::SendCopyData(m_Class.c_str(), c.m_Bytes.data(), static_cast<uint32_t>(c.m_Bytes.size()));
    });
    game.ServeForwardedCommands(10000); // waits only until the sender arrives
    sender.join();
    EXPECT_EQ(result, os::COPYDATA_ACCEPTED);
    EXPECT_EQ(QueuedCommands(), c.m_Commands) << c.m_Bytes;
  }
  // The window's end stops the listening.
  game.DestroyGameWindow();
  EXPECT_EQ(os::SendCopyData(m_Class.c_str(), "x", 1), os::COPYDATA_NO_RECEIVER);
}

} // namespace
