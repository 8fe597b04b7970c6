// The expression calculator.
#include "mathlib/expressioncalculator.h"

#include "mathlib/noise.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

const float kDefault = -12345.0f;

struct Case {
  const char *text;
  float expected;
};

void ExpectCases(const Case *cases, size_t count) {
  for (size_t i = 0; i < count; ++i)
    EXPECT_FLOAT_EQ(EvaluateExpression(cases[i].text, kDefault), cases[i].expected)
        << '"' << cases[i].text << '"';
}

TEST(ExpressionCalculator, OperatorsAndPrecedence) {
  const Case cases[] = {
      {"2*(8+1)", 18},
      {"1+2*3", 7},
      {"-3", -3},
      {"!0", 1},
      {"!5", 0},
      {"--3", 3},
      {"-+-!0", 1},
      {"2 > 1 ? 10 : 20", 10},
      {"2 < 1 ? 10 : 20", 20},
      {"7 % 3", 1},
      {"-7 % 3", -1},
      {"1 <= 1", 1},
      {"2 >= 3", 0},
      {"1 == 1", 1},
      {"1 != 1", 0},
      {"0 || 2", 1},
      {"0 || 0", 0},
      {"1 && 2", 1},
      {"1 && 0", 0},
      {"1 + 2 == 3 && 4 > 3", 1},
      {"\t 2 *\t3 ", 6},
      {"1.5e1 + .5", 15.5f},
      {"2.", 2},
      {"1e", 1},
      {"1 ? 2 : 0 ? 3 : 4", 2},
      {"0 ? 2 : 0 ? 3 : 4", 4},
  };
  ExpectCases(cases, std::size(cases));
}

TEST(ExpressionCalculator, BinaryOperatorsGroupToTheRight) {
  // Each level parses its right operand at its own level again, so chains
  // group to the right; this is the calculator's intended reading.
  const Case cases[] = {{"8-4-2", 6}, {"8/4/2", 4}, {"2-1+1", 0}, {"1 < 2 < 3", 0}, {"2*3-4-5", 7}};
  ExpectCases(cases, std::size(cases));
}

TEST(ExpressionCalculator, FunctionsAndNames) {
  const float pi = 3.14159265f;
  const Case cases[] = {
      {"SQRT(16)", 4},
      {"sqr(3)", 9},
      {"Sqr (3)", 9},
      {"abs(-2.5)", 2.5f},
      {"sin(0)", 0},
      {"asin(1)", pi / 2},
      {"cos(0)", 1},
      {"acos(1)", 0},
      {"tan(0)", 0},
      {"exp(0)", 1},
      {"log(exp(2))", 2},
      {"dtor(180)", 180 * 0.017453292f},
      {"rtod(1)", 57.29578f},
      {"floor(-1.5)", -2},
      {"ceiling(1.2)", 2},
      {"round(2.5)", 3},
      {"round(-2.5)", -2},
      {"sign(0)", 1},
      {"sign(-0.1)", -1},
      {"min(3, 2)", 2},
      {"max(3, 2)", 3},
      {"atan2(1, 1)", pi / 4},
      {"pow(2, 10)", 1024},
      {"inrange(5, 0, 10)", 1},
      {"inrange(11, 0, 10)", 0},
      {"clamp(5, 0, 1)", 1},
      {"clamp(-5, 0, 1)", 0},
      {"ramp(15, 10, 20)", 0.5f},
      {"ramp(30, 10, 20)", 2},
      {"cramp(30, 10, 20)", 1},
      {"lerp(0.5, 2, 4)", 3},
      {"clerp(2, 2, 4)", 4},
      {"clerp(2, 4, 2)", 2},
      {"elerp(0.5, 2, 4)", 3},
      {"elerp(0.25, 0, 32)", 5},
      {"rescale(5, 0, 10, 100, 200)", 150},
      {"crescale(20, 0, 10, 100, 200)", 200},
      {"max(1, min(5, 2*(1+1)))", 4},
      {"clamp(1 ? 7 : 0, 0, 5)", 5},
      {"noise(1, 2, 3)", 0},
      {"noise(3.14, 42, 7)", ImprovedPerlinNoise(Vector(3.14f, 42, 7))},
  };
  ExpectCases(cases, std::size(cases));
}

TEST(ExpressionCalculator, FailuresGiveTheDefault) {
  const char *failures[] = {
      "",           "   ",  "abc", "ceil(1.5)", "sqrt", "sqrt(", "sqrt()", "min(1)", "min(1,",
      "pow(1,2,3)", "(1+2", ")",   "+",         "-",    "!",     "inf",    "nan",    "rescale(1,2,3,4)",
      "?1:2",       "* 3",  "(",   "sin 1",     ".",
  };
  for (const char *text : failures)
    EXPECT_EQ(EvaluateExpression(text, kDefault), kDefault) << '"' << text << '"';
  EXPECT_EQ(EvaluateExpression(nullptr, kDefault), kDefault);
}

TEST(ExpressionCalculator, UnfinishedTailsAreDropped) {
  // An operator without a right operand is given up with the rest of the
  // text; text after a complete expression is ignored.
  const Case cases[] = {{"3 +", 3},     {"3 4", 3},  {"2*(", 2},       {"1 ? 2", 1},   {"1 ? 2 :", 1},
                        {"3 + abc", 3}, {"0x10", 0}, {"5 ceil(1)", 5}, {"2 * 3 -", 6}, {"1 + 2 * ", 3},
                        {"7;junk", 7},  {"1e+", 1},  {"0x", 0}};
  ExpectCases(cases, std::size(cases));
}

TEST(ExpressionCalculator, FloatingPointResultsPassThrough) {
  EXPECT_EQ(EvaluateExpression("1/0", kDefault), INFINITY);
  EXPECT_EQ(EvaluateExpression("-1/0", kDefault), -INFINITY);
  EXPECT_TRUE(std::isnan(EvaluateExpression("sqrt(-1)", kDefault)));
  EXPECT_TRUE(std::isnan(EvaluateExpression("5 % 0", kDefault)));
  EXPECT_EQ(EvaluateExpression("1e300", kDefault), INFINITY);
  EXPECT_EQ(EvaluateExpression("-1e300", kDefault), -INFINITY);
  EXPECT_TRUE(std::signbit(EvaluateExpression("-0", kDefault)));
  EXPECT_EQ(EvaluateExpression("27015", kDefault), 27015.0f);
}

TEST(ExpressionCalculator, Variables) {
  CExpressionEvaluator eval("Speed * 2 + speedy");
  float result = 0;
  EXPECT_FALSE(eval.Evaluate(result));
  eval.SetVariable("speed", 10);
  eval.SetVariable("SPEEDY", 1);
  ASSERT_TRUE(eval.Evaluate(result));
  // Names are prefixes tried from the last defined: "speedy" is found in
  // "speedy", and "speed" in "Speed *".
  EXPECT_FLOAT_EQ(result, 21);
  eval.SetVariable("SPEED", 3);
  ASSERT_TRUE(eval.Evaluate(result));
  EXPECT_FLOAT_EQ(result, 7);

  CExpressionEvaluator fresh("x_1 + 2 + x_1");
  ASSERT_TRUE(fresh.Evaluate(result, true));
  EXPECT_FLOAT_EQ(result, 2);
  CExpressionEvaluator digitFirst("1abc");
  ASSERT_TRUE(digitFirst.Evaluate(result, true));
  EXPECT_FLOAT_EQ(result, 1);
}

TEST(ExpressionCalculator, DeepNestingFailsInsteadOfOverflowing) {
  const std::string shallow = std::string(50, '(') + "1" + std::string(50, ')');
  EXPECT_EQ(EvaluateExpression(shallow.c_str(), kDefault), 1.0f);

  for (int n : {5000, 100000}) {
    const std::string parens = std::string(n, '(') + "1" + std::string(n, ')');
    EXPECT_EQ(EvaluateExpression(parens.c_str(), kDefault), kDefault) << n;
    EXPECT_EQ(EvaluateExpression((std::string(n, '-') + "1").c_str(), kDefault), kDefault) << n;
    std::string chain = "1";
    for (int i = 0; i < n; ++i)
      chain += "+1";
    EXPECT_EQ(EvaluateExpression(chain.c_str(), kDefault), kDefault) << n;
    std::string calls;
    for (int i = 0; i < n; ++i)
      calls += "sqrt(";
    EXPECT_EQ(EvaluateExpression(calls.c_str(), kDefault), kDefault) << n;
  }
  std::string chain = "1";
  for (int i = 0; i < 200; ++i)
    chain += "+1";
  EXPECT_EQ(EvaluateExpression(chain.c_str(), kDefault), 201.0f);
}

TEST(ExpressionCalculator, SurvivesRandomText) {
  std::mt19937 rng(1234);
  const char alphabet[] = "0123456789.eE+-*/%!<>=&|?:(), \tsqrtminaxlogclamp\x01\xff";
  for (int iteration = 0; iteration < 3000; ++iteration) {
    std::string text(rng() % 40, ' ');
    for (char &c : text)
      c = (rng() % 8 == 0) ? char(rng() % 256) : alphabet[rng() % (sizeof(alphabet) - 1)];
    float result = 0;
    CExpressionEvaluator eval(text.c_str());
    eval.Evaluate(result, rng() % 2 == 0);
  }
}

} // namespace
