// A calculator for C-like arithmetic expressions such as 2*(8+1), with named
// math functions and optional variables. All values are single-precision;
// comparison and logical operators give 1 or 0. One evaluator serves one
// evaluation and lives on the caller's stack; no shared state.
//
// Binary operators group to the right (8-4-2 is 8-(4-2) = 6), and an
// operator whose right operand does not parse is dropped with everything
// after it ("3 +" is 3). Text after a complete expression is ignored.
#pragma once

#include <string>
#include <vector>

class CExpressionEvaluator {
public:
  explicit CExpressionEvaluator(const char *pExpression);

  // Defines or updates a variable that the expression may name; names are
  // compared without regard to case.
  void SetVariable(const char *pName, float value);

  // Evaluates the text; false on a syntax error, an unknown name, a missing
  // argument or nesting too deep to follow. With allowNewVariables, an
  // unknown name (not starting with a digit) becomes a variable of value 0.
  bool Evaluate(float &result, bool allowNewVariables = false);

private:
  bool ParseConditional();
  bool ParseBinary(int level);
  bool ParseUnary();
  bool ParsePrimary();
  bool ParseNumber();
  bool ParseKnownVariable();
  bool ParseParenthesised();
  bool ParseFunctionCall();
  bool ParseNewVariable();

  void SkipSpaces();
  bool Expect(char c);
  float Pop();
  void Restore(const char *pPos, size_t stackSize);

  std::string m_Expression;
  std::vector<std::string> m_VariableNames;
  std::vector<float> m_VariableValues;
  std::vector<float> m_Stack;
  bool m_bAllowNewVariables = false;

  // Parse state of the running evaluation.
  const char *m_pCur = nullptr;
  int m_nDepth = 0;
  bool m_bTooDeep = false;
};

// The value of the text, or defaultValue when it cannot be evaluated. No
// variables are defined and none may be introduced. Used for numeric
// command-line values, which may so be written as expressions.
float EvaluateExpression(const char *pExpression, float defaultValue);
