// Console variables: reading defaults, the setters, bounds, callbacks and
// the number conversions.
#include "convar_fixture.h"

#include <cfloat>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct DefaultCase {
  const char *text;
  int nValue;
  float flValue;
};

TEST_F(ConVarTest, DefaultsReadAsColourOrNumber) {
  const int orange = int(0xFF0080FFu); // red 255 lowest, then 128, 0, alpha 255
  const DefaultCase cases[] = {
      {"255 128 0", orange, float(orange)},
      {"255 128 0 16", int(0x100080FFu), float(int(0x100080FFu))},
      {"0x10 010 7", int(0xFF070810u), float(int(0xFF070810u))},
      {"10 20", 10, 10.0f},
      {"1 2 300", 1, 1.0f},
      {"-1 2 3", -1, -1.0f},
      {"1.75", 1, 1.75f},
      {"-2.5", -2, -2.5f},
      {"  3e2xyz", 300, 300.0f},
      {"0x1p4", 16, 16.0f},
      {"not a number", 0, 0.0f},
      {"", 0, 0.0f},
  };
  for (const DefaultCase &c : cases) {
    ConVar var("test_default", c.text);
    EXPECT_EQ(var.GetInt(), c.nValue) << c.text;
    EXPECT_FLOAT_EQ(var.GetFloat(), c.flValue) << c.text;
    EXPECT_STREQ(var.GetString(), c.text);
  }
  ConVar orangeVar("test_orange", "255 128 0");
  EXPECT_EQ(orangeVar.GetColor(), Color(255, 128, 0, 255));
  ConVar hexVar("test_hex", "0x10 010 7");
  EXPECT_EQ(hexVar.GetColor(), Color(16, 8, 7, 255));
}

TEST_F(ConVarTest, BoundsClampSetsButNotTheDefault) {
  ConVar var("test_bounded", "5", 0, "help", true, 10.0f, true, 100.0f);
  EXPECT_FLOAT_EQ(var.GetFloat(), 5.0f);

  var.SetValue("5");
  EXPECT_FLOAT_EQ(var.GetFloat(), 10.0f);
  EXPECT_EQ(var.GetInt(), 10);
  EXPECT_STREQ(var.GetString(), "10.000000");

  var.SetValue("50");
  EXPECT_STREQ(var.GetString(), "50");
  var.SetValue("1e9");
  EXPECT_STREQ(var.GetString(), "100.000000");
  var.SetValue(3);
  EXPECT_EQ(var.GetInt(), 10);
  EXPECT_STREQ(var.GetString(), "10");
  var.SetValue(200.5f);
  EXPECT_STREQ(var.GetString(), "100.000000");
  // A colour is not clamped.
  var.SetValue("1 2 3");
  EXPECT_EQ(var.GetColor(), Color(1, 2, 3, 255));
}

struct CallbackLog {
  std::vector<std::string> oldValues;
  int calls = 0;
};
CallbackLog g_Log;
void LogChange(IConVar *, const char *pOldValue, float) {
  g_Log.oldValues.push_back(pOldValue);
  ++g_Log.calls;
}
int g_nOtherCalls = 0;
void OtherChange(IConVar *, const char *, float) { ++g_nOtherCalls; }
int g_nGlobalCalls = 0;
void GlobalChange(IConVar *, const char *, float) { ++g_nGlobalCalls; }

TEST_F(ConVarTest, SameTextCallsEveryCallbackSameNumberCallsNone) {
  g_Log = {};
  g_nOtherCalls = g_nGlobalCalls = 0;
  ConVar var("test_callbacks", "1", 0, "help", LogChange);
  var.InstallChangeCallback(OtherChange, false);
  g_pCVar->InstallGlobalChangeCallback(GlobalChange);

  var.SetValue("2");
  var.SetValue("2");
  EXPECT_EQ(g_Log.oldValues, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(g_nOtherCalls, 2);
  EXPECT_EQ(g_nGlobalCalls, 2);

  var.SetValue(2.0f);
  var.SetValue(2);
  EXPECT_EQ(g_Log.calls, 2);
  EXPECT_EQ(g_nGlobalCalls, 2);

  var.SetValue(2.5f);
  EXPECT_EQ(g_Log.oldValues.back(), "2");
  EXPECT_STREQ(var.GetString(), "2.500000");
  g_pCVar->RemoveGlobalChangeCallback(GlobalChange);
}

TEST_F(ConVarTest, InstallingCallbacks) {
  g_Log = {};
  g_nOtherCalls = 0;
  ConVar var("test_install", "abc");
  testing::internal::CaptureStderr();
  var.InstallChangeCallback(nullptr);
  var.InstallChangeCallback(LogChange, true);
  var.InstallChangeCallback(LogChange, true);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "InstallChangeCallback called with NULL callback, ignoring!!!\n"
            "InstallChangeCallback ignoring duplicate change callback!!!\n");
  // Invoked at once with the current text.
  EXPECT_EQ(g_Log.oldValues, std::vector<std::string>{"abc"});

  var.InstallChangeCallback(OtherChange, false);
  var.UninstallChangeCallback(LogChange);
  ASSERT_EQ(var.GetChangeCallbackCount(), 1);
  EXPECT_EQ(var.GetChangeCallback(0), &OtherChange);
  var.SetValue("x");
  EXPECT_EQ(g_Log.calls, 1);
  EXPECT_EQ(g_nOtherCalls, 1);
}

TEST_F(ConVarTest, NeverAsStringKeepsItsText) {
  g_Log = {};
  ConVar var("test_numeric", "4", FCVAR_NEVER_AS_STRING, "numeric", LogChange);
  var.SetValue("7.5");
  EXPECT_FLOAT_EQ(var.GetFloat(), 7.5f);
  EXPECT_EQ(var.GetInt(), 7);
  EXPECT_STREQ(var.GetString(), "FCVAR_NEVER_AS_STRING");
  var.SetValue(9);
  EXPECT_EQ(var.GetInt(), 9);
  // No text is stored, so no change callback runs.
  EXPECT_EQ(g_Log.calls, 0);
}

TEST_F(ConVarTest, NonFiniteValuesBecomeTheLargestFloat) {
  testing::internal::CaptureStderr();
  ConVar var("test_infinite", "1e999");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ConVar(test_infinite) defined with infinite float value (1e999)\n");
  EXPECT_EQ(var.GetFloat(), 3.4028235e38f);
  EXPECT_EQ(var.GetInt(), INT_MAX);

  for (const char *text : {"nan", "-inf", "1e39"}) {
    var.SetValue("0");
    testing::internal::CaptureStderr();
    var.SetValue(text);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string("Warning:  test_infinite = '") + text + "' is infinite, clamping value.\n");
    EXPECT_EQ(var.GetFloat(), FLT_MAX) << text;
    EXPECT_STREQ(var.GetString(), text);
  }
  // The largest float itself is finite.
  testing::internal::CaptureStderr();
  var.SetValue("3.4028235e38");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(ConVarTest, IntAndColourSetters) {
  g_Log = {};
  ConVar var("test_int", "3", 0, "", LogChange);
  var.SetValue(3);
  EXPECT_EQ(g_Log.calls, 0);
  var.SetValue(-12);
  EXPECT_STREQ(var.GetString(), "-12");
  EXPECT_FLOAT_EQ(var.GetFloat(), -12.0f);
  var.SetValue(Color(1, 2, 3, 4));
  EXPECT_EQ(var.GetColor(), Color(1, 2, 3, 4));
  EXPECT_EQ(var.GetInt(), 0x04030201);
  var.Revert();
  EXPECT_STREQ(var.GetString(), "3");
}

// A comma-decimal locale must not change what variables write or read.
TEST_F(ConVarTest, NumbersIgnoreTheProcessLocale) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("quarn_locale_" + std::to_string(getpid()));
  fs::create_directories(dir);
  {
    FILE *source = fopen((dir / "comma.src").c_str(), "w");
    ASSERT_NE(source, nullptr);
    fputs("LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"\"\ngrouping -1\nEND LC_NUMERIC\n", source);
    fclose(source);
  }
  const std::string command = "localedef -c -i " + (dir / "comma.src").string() + " -f ANSI_X3.4-1968 " +
                              (dir / "comma").string() + " >/dev/null 2>&1";
  (void)std::system(command.c_str());
  setenv("LOCPATH", dir.c_str(), 1);
  const bool bComma = setlocale(LC_NUMERIC, "comma") != nullptr;
  char probe[16] = {};
  if (bComma)
    snprintf(probe, sizeof(probe), "%.1f", 0.5);
  if (!bComma || std::string(probe) != "0,5") {
    setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
    fs::remove_all(dir);
    GTEST_SKIP() << "no comma-decimal locale could be made";
  }

  ConVar var("test_locale", "1.5", 0, "", true, 2.0f, false, 0.0f);
  const float defaultValue = var.GetFloat();
  var.SetValue(0.25f);
  const std::string clamped = var.GetString();
  var.SetValue("7.75");
  const float read = var.GetFloat();

  setlocale(LC_NUMERIC, "C");
  unsetenv("LOCPATH");
  fs::remove_all(dir);
  EXPECT_FLOAT_EQ(defaultValue, 1.5f);
  EXPECT_EQ(clamped, "2.000000");
  EXPECT_FLOAT_EQ(read, 7.75f);
}

TEST_F(ConVarTest, LongAndSelfReferencingTexts) {
  ConVar var("test_text", "short");
  const std::string longText(1000, 'q');
  var.SetValue(longText.c_str());
  EXPECT_EQ(var.GetString(), longText);
  // A set to part of its own text.
  var.SetValue(var.GetString() + 990);
  EXPECT_STREQ(var.GetString(), "qqqqqqqqqq");
  var.SetValue(static_cast<const char *>(nullptr));
  EXPECT_STREQ(var.GetString(), "");
}

} // namespace
