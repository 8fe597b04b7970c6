// Conditions of the key-value text form, such as [$WIN32] or
// [!$X360 && ($DEMO || 1)]: "!" binds tighter than "&&" and "||", which
// share one level and apply from left to right. A term is a "$" symbol
// (letters, digits, underscores), a decimal number (true when not 0) or a
// condition in parentheses. Text after a complete condition is ignored.
#pragma once

#include "basis1/keyvalues.h"
#include "basis1/utlvector.h"

using ConditionalErrorProc_t = void (*)(const char *pMessage);

// The default symbol function: "$WIN32" and "$WINDOWS" are true; "$X360",
// "$PS3", "$OSX", "$LINUX", "$POSIX", "$GAMECONSOLE" and "$DEMO" are false
// (the system's content is written for the Windows build, whatever it runs
// on); any other symbol is asked of the key-values system. The '$' is
// optional and case does not matter.
bool EvaluateConditionalSymbol(const char *pKey);
// The default error function: the warning "Conditional Error: %s\n".
void ReportConditionalError(const char *pMessage);

// Parses and evaluates one condition. Not thread-safe: use one evaluator per
// thread (the key-value reader's is guarded by its load lock).
class CConditionalEvaluator {
public:
  // True when the condition parsed, with its value in result (left alone
  // otherwise). A leading '[' and a matching final ']' are dropped first.
  // Null functions take the defaults. A null condition returns false.
  bool Evaluate(bool &result, const char *pCondition, GetSymbolProc_t pfnSymbol = nullptr,
                ConditionalErrorProc_t pfnError = nullptr);

private:
  enum NodeKind_t { NODE_OPERATOR = 0, NODE_NOT = 1, NODE_VALUE = 2 };
  // Children are always built before their parent, so evaluating the nodes
  // in order reaches every operand before the node that uses it.
  struct Node_t {
    int left, right;
    NodeKind_t kind;
    char op;         // '&' or '|' for an operator
    int symbolStart; // a symbol's text in the condition ("$" included), or -1
    int symbolLength;
    bool value; // a number's value
  };

  int ParseCondition(int depth);
  int ParseUnary(int depth);
  int ParseTerm(int depth);
  int AddNode(const Node_t &node);
  char Peek(int offset = 0) const;
  void SkipBlanks();
  void Fail(const char *pFormat, ...);

  const char *m_pText = nullptr;
  int m_nLength = 0;
  int m_nPos = 0;
  bool m_bFailed = false;
  ConditionalErrorProc_t m_pfnError = nullptr;
  char m_Token[128];
  CUtlVector<Node_t> m_Nodes;
};
