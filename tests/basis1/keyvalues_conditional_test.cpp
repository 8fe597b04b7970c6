// The condition language: precedence, errors and the default symbols.
#include "basis1/keyvalues_conditional.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_Errors;
void CollectError(const char *message) { g_Errors.push_back(message); }

std::vector<std::string> g_Asked;
bool RecordingSymbols(const char *key) {
  g_Asked.push_back(key);
  return EvaluateConditionalSymbol(key);
}

enum Outcome { FALSE_, TRUE_, FAILS };

struct Case {
  const char *text;
  Outcome outcome;
  const char *error; // the reported message, or null for none
};

TEST(ConditionalEvaluator, EvaluatesConditions) {
  const Case cases[] = {
      {"[$WIN32]", TRUE_, nullptr},
      {"[$WINDOWS]", TRUE_, nullptr},
      {"[!$WIN32]", FALSE_, nullptr},
      {"[!!$WIN32]", FALSE_, nullptr}, // a run of "!" negates once
      {"[! !$WIN32]", TRUE_, nullptr}, // two runs negate twice
      {"[$X360 || $WIN32]", TRUE_, nullptr},
      {"[$WIN32 && $X360]", FALSE_, nullptr},
      // "&&" and "||" share a level, left to right: ($WIN32 || $X360) && $X360.
      {"[$WIN32 || $X360 && $X360]", FALSE_, nullptr},
      {"[$WIN32 || ($X360 && $X360)]", TRUE_, nullptr},
      {"[!$X360 && !$PS3 && !$OSX]", TRUE_, nullptr},
      // Linux answers as the Windows build the content is written for.
      {"[$LINUX || $POSIX || $GAMECONSOLE || $DEMO]", FALSE_, nullptr},
      {"[$linux]", FALSE_, nullptr},
      {"[$win32]", TRUE_, nullptr},
      {"[1]", TRUE_, nullptr},
      {"[0]", FALSE_, nullptr},
      {"[007]", TRUE_, nullptr},
      {"[ ( 1 ) ]", TRUE_, nullptr},
      {"($WIN32)", TRUE_, nullptr},      // brackets are optional
      {"[$WIN32", TRUE_, nullptr},       // a missing "]" is not needed
      {"[$WIN32] junk", TRUE_, nullptr}, // text after a complete condition is ignored
      {"[(1]", TRUE_, nullptr},          // any character closes a parenthesis
      {"[$NOT_REGISTERED_ANYWHERE]", FALSE_, nullptr},
      {"[WIN32]", FAILS, "Bad expression token: W"},
      {"[$WIN32 | $X360]", FAILS, "Bad expression operator: '| ', expected C style operator"},
      {"[$WIN32 &x $X360]", FAILS, "Bad expression operator: '&x', expected C style operator"},
      {"[]", FAILS, "Bad expression token: "},
      {"[$WIN32 &&]", FAILS, "Bad expression token: "},
      {"[!]", FAILS, "Bad expression token: "},
  };
  CConditionalEvaluator evaluator;
  for (const Case &c : cases) {
    g_Errors.clear();
    bool result = false;
    const bool parsed = evaluator.Evaluate(result, c.text, nullptr, CollectError);
    EXPECT_EQ(parsed, c.outcome != FAILS) << c.text;
    if (parsed) {
      EXPECT_EQ(result, c.outcome == TRUE_) << c.text;
    }
    if (c.error) {
      ASSERT_EQ(g_Errors.size(), 1u) << c.text;
      EXPECT_EQ(g_Errors[0], c.error) << c.text;
    } else {
      EXPECT_TRUE(g_Errors.empty()) << c.text;
    }
  }
}

TEST(ConditionalEvaluator, RefusesWithoutAResult) {
  CConditionalEvaluator evaluator;
  bool result = true;
  EXPECT_FALSE(evaluator.Evaluate(result, nullptr, nullptr, CollectError));
  EXPECT_TRUE(result); // left alone

  // Terms of 126 characters or more end the parse without a message.
  g_Errors.clear();
  const std::string longSymbol = "$" + std::string(125, 'A');
  EXPECT_FALSE(evaluator.Evaluate(result, longSymbol.c_str(), nullptr, CollectError));
  EXPECT_FALSE(evaluator.Evaluate(result, std::string(126, '1').c_str(), nullptr, CollectError));
  EXPECT_TRUE(g_Errors.empty());
  EXPECT_TRUE(evaluator.Evaluate(result, ("$" + std::string(124, 'A')).c_str(), nullptr, CollectError));

  // Parentheses nest only so deep; the parse fails instead of the stack.
  const std::string deep = std::string(100000, '(') + "1";
  EXPECT_FALSE(evaluator.Evaluate(result, deep.c_str(), nullptr, CollectError));
  // A long flat condition is fine.
  std::string flat = "1";
  for (int i = 0; i < 20000; ++i)
    flat += " && !0";
  EXPECT_TRUE(evaluator.Evaluate(result, flat.c_str(), nullptr, CollectError));
  EXPECT_TRUE(result);
}

TEST(ConditionalEvaluator, AsksEverySymbolInOrder) {
  CConditionalEvaluator evaluator;
  g_Asked.clear();
  bool result = false;
  // Both operands are evaluated even when the first decides.
  ASSERT_TRUE(evaluator.Evaluate(result, "[$WIN32 || $Other_1 && !$x_2]", RecordingSymbols, CollectError));
  EXPECT_EQ(g_Asked, (std::vector<std::string>{"$WIN32", "$Other_1", "$x_2"}));
  // Nothing is asked when the parse fails.
  g_Asked.clear();
  EXPECT_FALSE(evaluator.Evaluate(result, "[$WIN32 || oops]", RecordingSymbols, CollectError));
  EXPECT_TRUE(g_Asked.empty());
}

TEST(ConditionalEvaluator, RegisteredSymbolsComeFromTheKeyValuesSystem) {
  EXPECT_FALSE(EvaluateConditionalSymbol("$KVCOND_LOWVIOLENCE"));
  KeyValuesSystem()->AddKeyValuesExpressionSymbol("KVCOND_LOWVIOLENCE");
  EXPECT_TRUE(EvaluateConditionalSymbol("$kvcond_lowviolence"));
  CConditionalEvaluator evaluator;
  bool result = false;
  EXPECT_TRUE(evaluator.Evaluate(result, "[$KVCOND_LOWVIOLENCE && $WIN32]"));
  EXPECT_TRUE(result);
  KeyValuesSystem()->RemoveKeyValuesExpressionSymbol("KVCOND_LOWVIOLENCE");
  // Fixed symbols cannot be overridden by registration.
  KeyValuesSystem()->AddKeyValuesExpressionSymbol("LINUX");
  EXPECT_FALSE(EvaluateConditionalSymbol("$LINUX"));
  KeyValuesSystem()->RemoveKeyValuesExpressionSymbol("LINUX");
  EXPECT_FALSE(EvaluateConditionalSymbol(nullptr));
}

} // namespace
