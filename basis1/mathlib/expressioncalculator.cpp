// Recursive-descent evaluation of calculator expressions over a value stack.
#include "mathlib/expressioncalculator.h"

#include "basis0/dbg.h"
#include "mathlib/noise.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Nested parentheses, repeated prefixes and long operator chains recurse;
// beyond this many open levels the evaluation fails rather than run out of
// stack (about a hundred nested parentheses, or a chain of about a thousand
// operators).
constexpr int kMaxDepth = 1024;

// Binary levels from the lowest precedence up; each list is tried from its
// last entry to its first so that "<=" wins over "<".
enum BinaryOp {
  OP_OR,
  OP_AND,
  OP_EQ,
  OP_NE,
  OP_LT,
  OP_GT,
  OP_LE,
  OP_GE,
  OP_ADD,
  OP_SUB,
  OP_MUL,
  OP_DIV,
  OP_MOD
};

struct OperatorName {
  const char *text;
  BinaryOp op;
};

struct BinaryLevel {
  const OperatorName *ops;
  int count;
};

constexpr OperatorName kOrOps[] = {{"||", OP_OR}};
constexpr OperatorName kAndOps[] = {{"&&", OP_AND}};
constexpr OperatorName kEqualityOps[] = {{"==", OP_EQ}, {"!=", OP_NE}};
constexpr OperatorName kRelationalOps[] = {{"<", OP_LT}, {">", OP_GT}, {"<=", OP_LE}, {">=", OP_GE}};
constexpr OperatorName kAdditiveOps[] = {{"+", OP_ADD}, {"-", OP_SUB}};
constexpr OperatorName kMultiplicativeOps[] = {{"*", OP_MUL}, {"/", OP_DIV}, {"%", OP_MOD}};

constexpr BinaryLevel kBinaryLevels[] = {
    {kOrOps, 1},         {kAndOps, 1},      {kEqualityOps, 2},
    {kRelationalOps, 4}, {kAdditiveOps, 2}, {kMultiplicativeOps, 3},
};
constexpr int kBinaryLevelCount = int(sizeof(kBinaryLevels) / sizeof(kBinaryLevels[0]));

// One open parse level for as long as it lives; opening one past the limit
// marks the evaluation as failed.
class OpenLevel {
public:
  OpenLevel(int &depth, bool &tooDeep) : m_depth(depth) {
    if (++m_depth > kMaxDepth)
      tooDeep = true;
  }
  ~OpenLevel() { --m_depth; }

private:
  int &m_depth;
};

float Truth(bool b) { return b ? 1.0f : 0.0f; }

float ApplyBinary(BinaryOp op, float a, float b) {
  switch (op) {
  case OP_OR:
    return Truth(a != 0.0f || b != 0.0f);
  case OP_AND:
    return Truth(a != 0.0f && b != 0.0f);
  case OP_EQ:
    return Truth(a == b);
  case OP_NE:
    return Truth(a != b);
  case OP_LT:
    return Truth(a < b);
  case OP_GT:
    return Truth(a > b);
  case OP_LE:
    return Truth(a <= b);
  case OP_GE:
    return Truth(a >= b);
  case OP_ADD:
    return a + b;
  case OP_SUB:
    return a - b;
  case OP_MUL:
    return a * b;
  case OP_DIV:
    return a / b;
  case OP_MOD:
    return std::fmod(a, b);
  }
  Assert(false);
  return 0.0f;
}

// Limits v to the range between two bounds given in either order.
float ClampBetween(float v, float a, float b) {
  const float lo = a < b ? a : b;
  const float hi = a < b ? b : a;
  return v < lo ? lo : (v > hi ? hi : v);
}

float Ramp(float x, float a, float b) { return (x - a) / (b - a); }
float Lerp(float t, float a, float b) { return a + (b - a) * t; }
float Rescale(const float *v) { return v[3] + (v[0] - v[1]) / (v[2] - v[1]) * (v[4] - v[3]); }

struct Function {
  const char *name;
  float (*fn)(const float *args);
};

// The lists and their order matter: names are matched as prefixes from the
// last entry of a list to the first, so "sqrt" is listed after "sqr".
constexpr Function kFunctions1[] = {
    {"abs", [](const float *v) { return std::fabs(v[0]); }},
    {"sqr", [](const float *v) { return v[0] * v[0]; }},
    {"sqrt", [](const float *v) { return std::sqrt(v[0]); }},
    {"sin", [](const float *v) { return std::sin(v[0]); }},
    {"asin", [](const float *v) { return std::asin(v[0]); }},
    {"cos", [](const float *v) { return std::cos(v[0]); }},
    {"acos", [](const float *v) { return std::acos(v[0]); }},
    {"tan", [](const float *v) { return std::tan(v[0]); }},
    {"exp", [](const float *v) { return std::exp(v[0]); }},
    {"log", [](const float *v) { return std::log(v[0]); }},
    {"dtor", [](const float *v) { return v[0] * 0.017453292f; }},
    {"rtod", [](const float *v) { return v[0] * 57.29578f; }},
    {"floor", [](const float *v) { return std::floor(v[0]); }},
    {"ceiling", [](const float *v) { return std::ceil(v[0]); }},
    {"round", [](const float *v) { return std::floor(v[0] + 0.5f); }},
    {"sign", [](const float *v) { return v[0] >= 0.0f ? 1.0f : -1.0f; }},
};
constexpr Function kFunctions2[] = {
    {"min", [](const float *v) { return v[0] < v[1] ? v[0] : v[1]; }},
    {"max", [](const float *v) { return v[1] < v[0] ? v[0] : v[1]; }},
    {"atan2", [](const float *v) { return std::atan2(v[0], v[1]); }},
    {"pow", [](const float *v) { return std::pow(v[0], v[1]); }},
};
constexpr Function kFunctions3[] = {
    {"inrange", [](const float *v) { return Truth(v[1] <= v[0] && v[0] <= v[2]); }},
    {"clamp", [](const float *v) { return v[0] < v[1] ? v[1] : (v[0] > v[2] ? v[2] : v[0]); }},
    {"ramp", [](const float *v) { return Ramp(v[0], v[1], v[2]); }},
    {"lerp", [](const float *v) { return Lerp(v[0], v[1], v[2]); }},
    {"cramp", [](const float *v) { return ClampBetween(Ramp(v[0], v[1], v[2]), 0.0f, 1.0f); }},
    {"clerp", [](const float *v) { return ClampBetween(Lerp(v[0], v[1], v[2]), v[1], v[2]); }},
    {"elerp",
     [](const float *v) { return v[1] + (v[2] - v[1]) * (3 * v[0] * v[0] - 2 * v[0] * v[0] * v[0]); }},
    {"noise", [](const float *v) { return ImprovedPerlinNoise(Vector(v[0], v[1], v[2])); }},
};
constexpr Function kFunctions5[] = {
    {"rescale", [](const float *v) { return Rescale(v); }},
    {"crescale", [](const float *v) { return ClampBetween(Rescale(v), v[3], v[4]); }},
};

struct FunctionList {
  const Function *functions;
  int count;
  int argc;
};

constexpr FunctionList kFunctionLists[] = {
    {kFunctions1, int(std::size(kFunctions1)), 1},
    {kFunctions2, int(std::size(kFunctions2)), 2},
    {kFunctions3, int(std::size(kFunctions3)), 3},
    {kFunctions5, int(std::size(kFunctions5)), 5},
};
constexpr int kMaxArgs = 5;

// True when name is a prefix of text, ignoring case.
bool StartsWithNoCase(const char *text, const char *name) {
  for (; *name; ++name, ++text) {
    if (std::tolower((unsigned char)*text) != std::tolower((unsigned char)*name))
      return false;
  }
  return true;
}

bool SameNameNoCase(const char *a, const char *b) { return strlen(a) == strlen(b) && StartsWithNoCase(a, b); }

// Length of the decimal number at p (leading white space, sign, digits with
// an optional decimal point, optional exponent), or 0 when there is none.
// Hexadecimal, "inf" and "nan" are not numbers here.
size_t ScanDecimal(const char *p) {
  const char *q = p;
  while (std::isspace((unsigned char)*q))
    ++q;
  if (*q == '+' || *q == '-')
    ++q;
  int digits = 0;
  for (; std::isdigit((unsigned char)*q); ++q)
    ++digits;
  if (*q == '.') {
    ++q;
    for (; std::isdigit((unsigned char)*q); ++q)
      ++digits;
  }
  if (digits == 0)
    return 0;
  if (*q == 'e' || *q == 'E') {
    const char *e = q + 1;
    if (*e == '+' || *e == '-')
      ++e;
    if (std::isdigit((unsigned char)*e)) {
      while (std::isdigit((unsigned char)*e))
        ++e;
      q = e;
    }
  }
  return size_t(q - p);
}

// A double narrowed to float, overflowing to an infinity as the hardware
// would, without leaving the range C++ defines the conversion for.
float NarrowToFloat(double d) {
  if (d > FLT_MAX)
    return std::numeric_limits<float>::infinity();
  if (d < -FLT_MAX)
    return -std::numeric_limits<float>::infinity();
  return float(d);
}

} // namespace

CExpressionEvaluator::CExpressionEvaluator(const char *pExpression)
    : m_Expression(pExpression ? pExpression : "") {}

void CExpressionEvaluator::SetVariable(const char *pName, float value) {
  for (size_t i = 0; i < m_VariableNames.size(); ++i) {
    if (SameNameNoCase(m_VariableNames[i].c_str(), pName)) {
      m_VariableValues[i] = value;
      return;
    }
  }
  m_VariableNames.emplace_back(pName);
  m_VariableValues.push_back(value);
}

bool CExpressionEvaluator::Evaluate(float &result, bool allowNewVariables) {
  m_bAllowNewVariables = allowNewVariables;
  m_Stack.clear();
  m_pCur = m_Expression.c_str();
  m_nDepth = 0;
  m_bTooDeep = false;

  if (!ParseConditional() || m_bTooDeep || m_Stack.size() != 1)
    return false;
  result = m_Stack.back();
  return true;
}

void CExpressionEvaluator::SkipSpaces() {
  while (*m_pCur == ' ' || *m_pCur == '\t')
    ++m_pCur;
}

bool CExpressionEvaluator::Expect(char c) {
  SkipSpaces();
  if (*m_pCur != c)
    return false;
  ++m_pCur;
  return true;
}

float CExpressionEvaluator::Pop() {
  Assert(!m_Stack.empty());
  const float v = m_Stack.back();
  m_Stack.pop_back();
  return v;
}

void CExpressionEvaluator::Restore(const char *pPos, size_t stackSize) {
  m_pCur = pPos;
  m_Stack.resize(stackSize);
}

// cond ? a : b, both sides evaluated; a and b are full conditionals.
bool CExpressionEvaluator::ParseConditional() {
  const OpenLevel level(m_nDepth, m_bTooDeep);
  if (m_bTooDeep)
    return false;
  if (!ParseBinary(0))
    return false;

  const char *pSaved = m_pCur;
  const size_t stackSize = m_Stack.size();
  if (!Expect('?')) {
    m_pCur = pSaved;
    return true;
  }
  if (!ParseConditional() || !Expect(':') || !ParseConditional()) {
    Restore(pSaved, stackSize);
    return !m_bTooDeep;
  }
  const float b = Pop();
  const float a = Pop();
  const float cond = Pop();
  m_Stack.push_back(cond != 0.0f ? a : b);
  return true;
}

// left [op right], where right is parsed at this same level again: the
// operators group to the right.
bool CExpressionEvaluator::ParseBinary(int level) {
  if (level >= kBinaryLevelCount)
    return ParseUnary();
  const OpenLevel open(m_nDepth, m_bTooDeep);
  if (m_bTooDeep)
    return false;
  if (!ParseBinary(level + 1))
    return false;

  const char *pSaved = m_pCur;
  const size_t stackSize = m_Stack.size();
  SkipSpaces();
  const BinaryLevel &ops = kBinaryLevels[level];
  const OperatorName *found = nullptr;
  for (int i = ops.count - 1; i >= 0 && !found; --i) {
    if (StartsWithNoCase(m_pCur, ops.ops[i].text))
      found = &ops.ops[i];
  }
  if (!found) {
    m_pCur = pSaved;
    return true;
  }
  m_pCur += strlen(found->text);
  if (!ParseBinary(level)) {
    Restore(pSaved, stackSize);
    return !m_bTooDeep;
  }
  const float b = Pop();
  const float a = Pop();
  m_Stack.push_back(ApplyBinary(found->op, a, b));
  return true;
}

// Repeatable prefixes: "+" keeps the value, "-" flips its sign bit, "!" is 1
// for 0 and 0 otherwise.
bool CExpressionEvaluator::ParseUnary() {
  const OpenLevel level(m_nDepth, m_bTooDeep);
  if (m_bTooDeep)
    return false;
  SkipSpaces();
  const char c = *m_pCur;
  if (c != '!' && c != '-' && c != '+')
    return ParsePrimary();
  ++m_pCur;
  if (!ParseUnary())
    return false;
  const float v = Pop();
  m_Stack.push_back(c == '-' ? -v : (c == '!' ? Truth(v == 0.0f) : v));
  return true;
}

bool CExpressionEvaluator::ParsePrimary() {
  return ParseNumber() || ParseKnownVariable() || ParseParenthesised() || ParseFunctionCall() ||
         ParseNewVariable();
}

bool CExpressionEvaluator::ParseNumber() {
  const size_t length = ScanDecimal(m_pCur);
  if (length == 0)
    return false;
  // The scan has already bounded the number, so the conversion reads only
  // those characters.
  const std::string text(m_pCur, length);
  m_Stack.push_back(NarrowToFloat(std::strtod(text.c_str(), nullptr)));
  m_pCur += length;
  return true;
}

bool CExpressionEvaluator::ParseKnownVariable() {
  SkipSpaces();
  for (size_t i = m_VariableNames.size(); i-- > 0;) {
    const std::string &name = m_VariableNames[i];
    if (!name.empty() && StartsWithNoCase(m_pCur, name.c_str())) {
      m_pCur += name.size();
      m_Stack.push_back(m_VariableValues[i]);
      return true;
    }
  }
  return false;
}

bool CExpressionEvaluator::ParseParenthesised() {
  const char *pSaved = m_pCur;
  const size_t stackSize = m_Stack.size();
  if (!Expect('('))
    return false;
  if (ParseConditional() && Expect(')'))
    return true;
  Restore(pSaved, stackSize);
  return false;
}

bool CExpressionEvaluator::ParseFunctionCall() {
  SkipSpaces();
  const char *pStart = m_pCur;
  const size_t stackSize = m_Stack.size();
  for (const FunctionList &list : kFunctionLists) {
    for (int i = list.count - 1; i >= 0 && !m_bTooDeep; --i) {
      const Function &fn = list.functions[i];
      if (!StartsWithNoCase(pStart, fn.name))
        continue;
      m_pCur = pStart + strlen(fn.name);
      bool ok = Expect('(');
      for (int arg = 0; ok && arg < list.argc; ++arg)
        ok = (arg == 0 || Expect(',')) && ParseConditional();
      if (ok && Expect(')')) {
        float args[kMaxArgs];
        for (int arg = list.argc - 1; arg >= 0; --arg)
          args[arg] = Pop();
        m_Stack.push_back(fn.fn(args));
        return true;
      }
      Restore(pStart, stackSize);
    }
  }
  return false;
}

bool CExpressionEvaluator::ParseNewVariable() {
  SkipSpaces();
  if (!m_bAllowNewVariables || std::isdigit((unsigned char)*m_pCur))
    return false;
  const char *p = m_pCur;
  while (std::isalnum((unsigned char)*p) || *p == '_')
    ++p;
  if (p == m_pCur)
    return false;
  SetVariable(std::string(m_pCur, p).c_str(), 0.0f);
  m_pCur = p;
  m_Stack.push_back(0.0f);
  return true;
}

float EvaluateExpression(const char *pExpression, float defaultValue) {
  CExpressionEvaluator evaluator(pExpression);
  float result;
  return evaluator.Evaluate(result) ? result : defaultValue;
}
