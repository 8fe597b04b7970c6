// The condition language of the key-value text form: a small parser that
// builds an expression list, then evaluates it in one pass.
#include "basis1/keyvalues_conditional.h"

#include "basis1/strtools.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

// Symbols and numbers of this many characters or more end the parse.
constexpr int kMaxTermLength = 126;
// Parentheses nest at most this deep; deeper text is refused.
constexpr int kMaxNesting = 64;

bool IsSymbolChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

bool EvaluateConditionalSymbol(const char *pKey) {
  if (!pKey)
    return false;
  if (*pKey == '$')
    ++pKey;
  // The content is written for the Windows build: these answer as it does.
  for (const char *name : {"WIN32", "WINDOWS"})
    if (!Q_stricmp(pKey, name))
      return true;
  for (const char *name : {"X360", "PS3", "OSX", "LINUX", "POSIX", "GAMECONSOLE", "DEMO"})
    if (!Q_stricmp(pKey, name))
      return false;
  return KeyValuesSystem()->GetKeyValuesExpressionSymbol(pKey);
}

void ReportConditionalError(const char *pMessage) { Warning("Conditional Error: %s\n", pMessage); }

char CConditionalEvaluator::Peek(int offset) const {
  const int pos = m_nPos + offset;
  return pos < m_nLength ? m_pText[pos] : 0;
}

void CConditionalEvaluator::SkipBlanks() {
  while (Peek() == ' ')
    ++m_nPos;
}

void CConditionalEvaluator::Fail(const char *pFormat, ...) {
  m_bFailed = true;
  if (!pFormat)
    return;
  char message[256];
  va_list args;
  va_start(args, pFormat);
  Q_vsnprintf(message, sizeof(message), pFormat, args);
  va_end(args);
  m_pfnError(message);
}

int CConditionalEvaluator::AddNode(const Node_t &node) { return m_Nodes.AddToTail(node); }

int CConditionalEvaluator::ParseTerm(int depth) {
  SkipBlanks();
  const char c = Peek();
  if (c == '(') {
    if (depth >= kMaxNesting) {
      Fail("Bad expression: parentheses nested too deeply");
      return -1;
    }
    ++m_nPos;
    const int inner = ParseCondition(depth + 1);
    if (m_nPos < m_nLength)
      ++m_nPos; // the closing parenthesis, taken on trust
    return inner;
  }
  if (c == '$' || IsDigit(c)) {
    const int start = m_nPos;
    int end = start + (c == '$' ? 1 : 0);
    while (end < m_nLength && (c == '$' ? IsSymbolChar(m_pText[end]) : IsDigit(m_pText[end])))
      ++end;
    const int length = end - start;
    if (length >= kMaxTermLength) {
      Fail(nullptr);
      return -1;
    }
    m_nPos = end;
    Node_t node{-1, -1, NODE_VALUE, 0, -1, 0, false};
    if (c == '$') {
      node.symbolStart = start;
      node.symbolLength = length;
    } else {
      memcpy(m_Token, m_pText + start, size_t(length));
      m_Token[length] = 0;
      node.value = atoi(m_Token) != 0;
    }
    return AddNode(node);
  }
  Fail("Bad expression token: %c", c);
  return -1;
}

int CConditionalEvaluator::ParseUnary(int depth) {
  // "!" binds to the unary after it; a run of them negates once.
  bool negate = false;
  for (;;) {
    SkipBlanks();
    if (Peek() != '!')
      break;
    while (Peek() == '!')
      ++m_nPos;
    negate = !negate;
  }
  const int term = ParseTerm(depth);
  if (term < 0 || !negate)
    return term;
  return AddNode(Node_t{term, -1, NODE_NOT, 0, -1, 0, false});
}

int CConditionalEvaluator::ParseCondition(int depth) {
  int left = ParseUnary(depth);
  while (left >= 0) {
    SkipBlanks();
    const char op = Peek();
    if (op != '&' && op != '|')
      break; // the condition is complete
    if (Peek(1) != op) {
      Fail("Bad expression operator: '%c%c', expected C style operator", op, Peek(1));
      return -1;
    }
    m_nPos += 2;
    const int right = ParseUnary(depth);
    if (right < 0)
      return -1;
    left = AddNode(Node_t{left, right, NODE_OPERATOR, op, -1, 0, false});
  }
  return left;
}

bool CConditionalEvaluator::Evaluate(bool &result, const char *pCondition, GetSymbolProc_t pfnSymbol,
                                     ConditionalErrorProc_t pfnError) {
  if (!pCondition)
    return false;
  if (!pfnSymbol)
    pfnSymbol = EvaluateConditionalSymbol;
  m_pfnError = pfnError ? pfnError : ReportConditionalError;
  m_pText = pCondition;
  m_nLength = Q_strlen(pCondition);
  if (m_pText[0] == '[') {
    ++m_pText;
    --m_nLength;
    if (m_nLength > 0 && m_pText[m_nLength - 1] == ']')
      --m_nLength;
  }
  m_nPos = 0;
  m_bFailed = false;
  m_Nodes.RemoveAll();

  const int root = ParseCondition(0);
  if (m_bFailed || root < 0) {
    m_Nodes.RemoveAll();
    return false;
  }
  // Both operands of every operator are evaluated: symbol functions are
  // asked about every symbol in the text, in order.
  CUtlVector<bool> values;
  values.SetCount(m_Nodes.Count());
  for (int i = 0; i < m_Nodes.Count(); ++i) {
    const Node_t &node = m_Nodes[i];
    switch (node.kind) {
    case NODE_VALUE:
      if (node.symbolStart >= 0) {
        memcpy(m_Token, m_pText + node.symbolStart, size_t(node.symbolLength));
        m_Token[node.symbolLength] = 0;
        values[i] = pfnSymbol(m_Token);
      } else {
        values[i] = node.value;
      }
      break;
    case NODE_NOT:
      values[i] = !values[node.left];
      break;
    case NODE_OPERATOR:
      values[i] = node.op == '&' ? (values[node.left] && values[node.right])
                                 : (values[node.left] || values[node.right]);
      break;
    }
  }
  result = values[root];
  m_Nodes.RemoveAll();
  return true;
}
