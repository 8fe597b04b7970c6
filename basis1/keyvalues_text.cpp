// The key-value text reader: tokens, blocks, conditions, value typing,
// "#include" and "#base", error reports and the file loader.
//
// A file is a list of top-level entries "name [condition] { ... }", each
// optionally preceded by directives. Inside a block an entry is
//   name [condition] value [condition]     or     name [condition] { ... }
// Tokens are quoted text (backslash escapes only when the key uses them),
// "{", "}", or bare text up to white space, a quote or a brace; "//" starts
// a comment where a token could start. A bare "[...]" is a condition.
#include "basis1/keyvalues.h"

#include "basis1/keyvalues_conditional.h"
#include "basis1/strtools.h"
#include "basis1/utlbuffer.h"
#include "filesystem.h"
#include "mstdlib/unicodeconvert.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kTokenSize = 1024;    // 1023 characters and a terminator
constexpr int kErrorStackSize = 64; // deeper levels are not named in reports
constexpr int kMaxPath = 512;       // include and base file paths
// Files being loaded inside one another; deeper or circular includes are
// refused.
constexpr int kMaxIncludeDepth = 32;

bool IsWhite(unsigned char c) { return c == ' ' || (c >= 9 && c <= 13); }
// Past white space and "//" comments, as often as they follow each other.
const char *SkipWhiteAndComments(const char *s, const char *end) {
  for (;;) {
    while (s < end && IsWhite(uint8(*s)))
      ++s;
    if (end - s < 2 || s[0] != '/' || s[1] != '/')
      return s;
    const void *lf = memchr(s + 2, '\n', size_t(end - s - 2));
    s = lf ? static_cast<const char *>(lf) + 1 : end;
  }
}

// Characters that neither end a bare token nor open or close a condition.
constexpr auto kPlainBareChars = [] {
  std::array<bool, 256> plain{};
  for (int c = 0; c < 256; ++c)
    plain[size_t(c)] = !(c == 0 || c == '"' || c == '{' || c == '}' || c == '[' || c == ']' || c == ' ' ||
                         (c >= 9 && c <= 13));
  return plain;
}();
bool IsPlainBareChar(unsigned char c) { return kPlainBareChars[c]; }

// The first c1 or c2 in [p, end), or end: eight bytes at a time, as quoted
// texts are scanned for their closing quote.
const char *FindEither(const char *p, const char *end, char c1, char c2) {
  constexpr uint64 kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
  const uint64 k1 = kOnes * uint8(c1), k2 = kOnes * uint8(c2);
  for (; end - p >= 8; p += 8) {
    uint64 w;
    memcpy(&w, p, 8);
    const uint64 x1 = w ^ k1, x2 = w ^ k2;
    // High bit of each byte that is zero in x1 or x2; a borrow can only mark
    // bytes above a true match, so the lowest mark is the first match.
    const uint64 hits = (((x1 - kOnes) & ~x1) | ((x2 - kOnes) & ~x2)) & kHighs;
    if (hits)
      return p + (__builtin_ctzll(hits) >> 3);
  }
  while (p < end && *p != c1 && *p != c2)
    ++p;
  return p;
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Holds the process-wide load lock for one load.
class CLoadLock {
public:
  CLoadLock() { KeyValuesSystem()->LockLoad(); }
  ~CLoadLock() { KeyValuesSystem()->UnlockLoad(); }
  CLoadLock(const CLoadLock &) = delete;
  CLoadLock &operator=(const CLoadLock &) = delete;
};

// The names of the files being loaded, outermost first, folded for
// comparison. Used only under the load lock.
std::vector<std::string> &LoadingFiles() {
  static std::vector<std::string> s_Files;
  return s_Files;
}

std::string FoldPath(const char *path) {
  std::string folded(path ? path : "");
  for (char &c : folded)
    c = c == '\\' ? '/' : (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
  return folded;
}

// A float only where the C library's decimal syntax is used: "inf", "nan"
// and hexadecimal floats are texts, as the files mean them.
bool HasOnlyDecimalFloatChars(const char *text) {
  for (const char *p = text; *p; ++p)
    if (!strchr(" \t\n\v\f\r0123456789.eE+-", *p))
      return false;
  return true;
}

} // namespace

class CKeyValuesTextReader {
public:
  CKeyValuesTextReader(const char *resourceName, CUtlBuffer &buf, IFileSystem *pFileSystem,
                       const char *pPathID, GetSymbolProc_t pfnSymbol)
      : m_pResourceName(resourceName), m_Buf(buf), m_pFileSystem(pFileSystem), m_pPathID(pPathID),
        m_pfnSymbol(pfnSymbol) {}

  void LoadTopLevel(KeyValues *pFirst);

private:
  const char *ReadToken(bool bEscapes, bool &wasQuoted, bool &wasConditional);
  bool NextMayBeCondition();
  bool RestInMemory(const char *&pData, int &nData);
  const char *ReadTokenInMemory(const char *pData, int nData, bool bEscapes, bool &wasQuoted,
                                bool &wasConditional);
  template <class Peek, class Advance> const char *ReadBareToken(Peek peek, Advance advance, bool &wasConditional);
  bool EvaluateConditional(const char *pCondition);
  void RecursiveLoad(KeyValues *pKey, int depth);
  void SkipBlock();
  static void SetTypedValue(KeyValues *pKey, const char *pValue);
  KeyValues *LoadIncludedFile(const char *pFileName, bool bEscapes);
  static void MergeBase(KeyValues *pTarget, const KeyValues *pBase);

  void PushErrorKey(const KeyValues *pKey);
  void PopErrorKey() { --m_nErrorDepth; }
  void ReportError(const char *pMessage);

  const char *m_pResourceName;
  CUtlBuffer &m_Buf;
  IFileSystem *m_pFileSystem;
  const char *m_pPathID;
  GetSymbolProc_t m_pfnSymbol;
  char m_Token[kTokenSize];
  // The rest of the buffer as it was found in memory: buffer offsets
  // m_iMemStart up to m_iMemEnd are at m_pMem, and stay there while the
  // buffer is read (and not written) by this reader.
  const char *m_pMem = nullptr;
  int m_iMemStart = 0;
  int m_iMemEnd = -1;
  // Where NextMayBeCondition found the next token to start (offset from, to),
  // so that reading that token does not scan the same white space again.
  int m_iSkipFrom = -1;
  int m_iSkipTo = -1;
  // One evaluator per load, so that a symbol function may itself load
  // key values.
  CConditionalEvaluator m_Evaluator;
  // The error context: names of the open blocks, and of deeper ones already
  // closed, for reports.
  HKeySymbol m_ErrorStack[kErrorStackSize];
  int m_nErrorDepth = 0;
  int m_nMaxErrorDepth = 0;
};

// --- Error reports --------------------------------------------------------------

void CKeyValuesTextReader::PushErrorKey(const KeyValues *pKey) {
  if (m_nErrorDepth < kErrorStackSize)
    m_ErrorStack[m_nErrorDepth] = pKey->GetNameSymbol();
  ++m_nErrorDepth;
  if (m_nErrorDepth > m_nMaxErrorDepth)
    m_nMaxErrorDepth = m_nErrorDepth;
}

void CKeyValuesTextReader::ReportError(const char *pMessage) {
  std::string report = "KeyValues Error: ";
  report += pMessage;
  report += " in file ";
  report += m_pResourceName ? m_pResourceName : "(null)";
  report += '\n';
  const int named = m_nMaxErrorDepth < kErrorStackSize ? m_nMaxErrorDepth : kErrorStackSize;
  for (int i = 0; i < named; ++i) {
    const char *name = KeyValuesSystem()->GetStringForSymbol(m_ErrorStack[i]);
    if (i < m_nErrorDepth)
      report += std::string(name) + ", ";
    else
      report += "(*" + std::string(name) + "*), ";
  }
  report += '\n';
  Warning("%s", report.c_str());
}

// --- Tokens -------------------------------------------------------------------

// Text in memory (the usual case: a whole file or string) is scanned
// directly; a buffer that cannot show the rest of its data at once goes byte
// by byte.
bool CKeyValuesTextReader::RestInMemory(const char *&pData, int &nData) {
  nData = m_Buf.GetBytesRemaining();
  if (!m_Buf.IsText() || !m_Buf.IsValid() || nData <= 0)
    return false;
  const int get = m_Buf.TellGet();
  if (get >= m_iMemStart && get + nData == m_iMemEnd) {
    pData = m_pMem + (get - m_iMemStart);
    return true;
  }
  pData = static_cast<const char *>(m_Buf.PeekGet(nData));
  if (!pData)
    return false;
  m_pMem = pData;
  m_iMemStart = get;
  m_iMemEnd = get + nData;
  return true;
}

const char *CKeyValuesTextReader::ReadToken(bool bEscapes, bool &wasQuoted, bool &wasConditional) {
  wasQuoted = false;
  wasConditional = false;
  const char *pData;
  int nData;
  if (RestInMemory(pData, nData))
    return ReadTokenInMemory(pData, nData, bEscapes, wasQuoted, wasConditional);
  // White space and comments, as often as they follow each other.
  for (;;) {
    const char *c;
    while ((c = static_cast<const char *>(m_Buf.PeekGet(1))) && IsWhite(uint8(*c)))
      m_Buf.SeekGet(CUtlBuffer::SEEK_CURRENT, 1);
    if (!m_Buf.IsValid() || !c)
      return nullptr;
    if (!m_Buf.PeekStringMatch(0, "//", 2))
      break;
    m_Buf.EatCPPComment();
  }
  const char first = *static_cast<const char *>(m_Buf.PeekGet(1));

  if (first == '"') {
    wasQuoted = true;
    m_Buf.GetDelimitedString(bEscapes ? GetCStringCharConversion() : GetNoEscCharConversion(), m_Token,
                             kTokenSize);
    return m_Token;
  }
  if (first == '{' || first == '}') {
    m_Token[0] = first;
    m_Token[1] = 0;
    m_Buf.SeekGet(CUtlBuffer::SEEK_CURRENT, 1);
    return m_Token;
  }

  return ReadBareToken(
      [this] {
        const char *p = static_cast<const char *>(m_Buf.PeekGet(1));
        return p ? int(uint8(*p)) : -1;
      },
      [this] { m_Buf.SeekGet(CUtlBuffer::SEEK_CURRENT, 1); }, wasConditional);
}

// A bare token, from the characters peek() yields (-1 at the end); advance()
// moves past one. Inside "[...]" white space does not end it.
template <class Peek, class Advance>
const char *CKeyValuesTextReader::ReadBareToken(Peek peek, Advance advance, bool &wasConditional) {
  bool inBrackets = false, reportedOverflow = false;
  int n = 0;
  for (int next; (next = peek()) >= 0; advance()) {
    const char c = char(next);
    if (c == 0 || c == '"' || c == '{' || c == '}' || (IsWhite(uint8(c)) && !inBrackets))
      break;
    if (c == '[') {
      inBrackets = true;
    } else if (c == ']' && inBrackets) {
      inBrackets = false;
      wasConditional = true;
    }
    if (n < kTokenSize - 1) {
      m_Token[n++] = c;
    } else if (!reportedOverflow) {
      ReportError(" ReadToken overflow");
      reportedOverflow = true;
    }
  }
  m_Token[n] = 0;
  return m_Token;
}

// ReadToken on the bytes from get to the end of the data, with the same
// tokens, positions and reports.
const char *CKeyValuesTextReader::ReadTokenInMemory(const char *pData, int nData, bool bEscapes, bool &wasQuoted,
                                                    bool &wasConditional) {
  const char *s = pData, *const end = pData + nData;
  auto seekTo = [&](const char *p) { m_Buf.SeekGet(CUtlBuffer::SEEK_CURRENT, int(p - pData)); };
  const int get = m_Buf.TellGet();
  s = get == m_iSkipFrom && m_iSkipTo - get <= nData ? s + (m_iSkipTo - get) : SkipWhiteAndComments(s, end);
  if (s == end) {
    seekTo(s);
    return nullptr;
  }

  if (*s == '"') {
    wasQuoted = true;
    CUtlCharConversion *pConv = bEscapes ? GetCStringCharConversion() : GetNoEscCharConversion();
    const char escape = pConv->GetEscapeChar();
    const char *q = FindEither(s + 1, end, '"', escape);
    if (q == end || *q != '"') {
      // An escape or a missing closing quote: the conversion's own reader.
      seekTo(s);
      m_Buf.GetDelimitedString(pConv, m_Token, kTokenSize);
      return m_Token;
    }
    const size_t n = std::min(size_t(q - s - 1), size_t(kTokenSize - 1));
    memcpy(m_Token, s + 1, n);
    m_Token[n] = 0;
    seekTo(q + 1);
    return m_Token;
  }
  if (*s == '{' || *s == '}') {
    m_Token[0] = *s;
    m_Token[1] = 0;
    seekTo(s + 1);
    return m_Token;
  }

  // The usual bare token is a run of plain characters: copied at once, and
  // only what follows it (an end, a bracket, an overlong run) goes through
  // the general reader below.
  const char *run = s;
  const char *runEnd = std::min(end, s + (kTokenSize - 1));
  while (run < runEnd && IsPlainBareChar(uint8(*run)))
    ++run;
  if (run < end && !IsPlainBareChar(uint8(*run)) && *run != '[' && *run != ']') {
    const size_t n = size_t(run - s);
    memcpy(m_Token, s, n);
    m_Token[n] = 0;
    seekTo(run);
    return m_Token;
  }
  ReadBareToken([&] { return s < end ? int(uint8(*s)) : -1; }, [&] { ++s; }, wasConditional);
  seekTo(s);
  return m_Token;
}

// Whether the next token could be a condition. Only a bare token can, so
// text in memory that goes on with a quote, a brace or nothing needs no
// reading (and putting back) of that token.
bool CKeyValuesTextReader::NextMayBeCondition() {
  const char *pData;
  int nData;
  if (!RestInMemory(pData, nData))
    return true;
  const char *s = SkipWhiteAndComments(pData, pData + nData);
  m_iSkipFrom = m_Buf.TellGet();
  m_iSkipTo = m_iSkipFrom + int(s - pData);
  return s != pData + nData && *s != '"' && *s != '{' && *s != '}';
}

bool CKeyValuesTextReader::EvaluateConditional(const char *pCondition) {
  bool result = false;
  if (!m_Evaluator.Evaluate(result, pCondition, m_pfnSymbol, ReportConditionalError)) {
    ReportError("KV Conditional Evaluation Error");
    return false;
  }
  return result;
}

// --- Values -------------------------------------------------------------------

void CKeyValuesTextReader::SetTypedValue(KeyValues *pKey, const char *pValue) {
  const size_t length = strlen(pValue);
  if (length == 0) {
    pKey->SetStringValue("");
    return;
  }
  if (length == 18 && pValue[0] == '0' && pValue[1] == 'x') {
    bool hex = true;
    for (int i = 2; i < 18 && hex; ++i)
      hex = IsHexDigit(pValue[i]);
    if (hex) {
      pKey->SetUint64Value(strtoull(pValue + 2, nullptr, 16));
      return;
    }
  }
  // Neither number form can start with anything else (both skip leading
  // white space): most values are names and paths, not numbers.
  if (!strchr(" \t\n\v\f\r0123456789.+-", pValue[0])) {
    pKey->SetStringValue(pValue);
    return;
  }
  // A sign and at most 9 digits: strtoll and strtof below would both stop at
  // the end, which makes it an int, and it cannot overflow.
  const char *digits = pValue + (pValue[0] == '-' || pValue[0] == '+');
  if (length - size_t(digits - pValue) - 1 < 9) {
    int value = 0;
    const char *p = digits;
    for (; *p >= '0' && *p <= '9'; ++p)
      value = value * 10 + (*p - '0');
    if (!*p) {
      pKey->m_iValue = pValue[0] == '-' ? -value : value;
      pKey->m_iDataType = KeyValues::TYPE_INT;
      return;
    }
  }
  // Both parsers below skip leading white space and stop at any later white
  // space, so a value with white space after its start ("0 0 64") is text.
  const char *start = pValue;
  while (IsWhite(uint8(*start)))
    ++start;
  for (const char *p = start; *p; ++p) {
    if (IsWhite(uint8(*p))) {
      pKey->SetStringValue(pValue);
      return;
    }
  }
  // Ints are 32 bits, whatever the C library's long is.
  errno = 0;
  char *intEnd;
  const long long intValue = strtoll(pValue, &intEnd, 10);
  const bool overflow = errno == ERANGE || intValue > INT_MAX || intValue < INT_MIN;
  char *floatEnd;
  const float floatValue = strtof(pValue, &floatEnd);
  if (*floatEnd == 0 && floatEnd > intEnd && HasOnlyDecimalFloatChars(pValue)) {
    pKey->m_flValue = floatValue;
    pKey->m_iDataType = KeyValues::TYPE_FLOAT;
  } else if (*intEnd == 0 && !overflow) {
    pKey->m_iValue = int(intValue);
    pKey->m_iDataType = KeyValues::TYPE_INT;
  } else {
    pKey->SetStringValue(pValue);
  }
}

// --- Blocks -------------------------------------------------------------------

void CKeyValuesTextReader::SkipBlock() {
  int level = 1;
  bool quoted, conditional;
  while (level > 0) {
    const char *token = ReadToken(false, quoted, conditional);
    if (!token || (!*token && !quoted))
      return; // the end, or a zero byte that no token consumes
    if (!quoted && token[0] == '{' && !token[1])
      ++level;
    else if (!quoted && token[0] == '}' && !token[1])
      --level;
  }
}

void CKeyValuesTextReader::RecursiveLoad(KeyValues *pKey, int depth) {
  PushErrorKey(pKey);
  const bool escapes = pKey->m_bHasEscapeSequences != 0;
  KeyValues *last = pKey->LastSubKey();
  for (;;) {
    bool quoted, conditional;
    const char *name = ReadToken(escapes, quoted, conditional);
    if (!name) {
      ReportError("RecursiveLoadFromBuffer:  got EOF instead of keyname");
      break;
    }
    if (!*name) {
      ReportError("RecursiveLoadFromBuffer:  got empty keyname");
      break;
    }
    if (!quoted && name[0] == '}' && !name[1])
      break;

    KeyValues *dat = new KeyValues(name);
    dat->UsesEscapeSequences(escapes);
    KeyValues *before = last;
    (before ? before->m_pPeer : pKey->m_pSub) = dat;
    last = dat;

    bool accepted = true;
    const char *value = ReadToken(escapes, quoted, conditional);
    if (value && conditional) {
      accepted = EvaluateConditional(value);
      value = ReadToken(escapes, quoted, conditional);
    }
    if (!value) {
      ReportError("RecursiveLoadFromBuffer:  got NULL key");
      break;
    }
    if (!quoted && value[0] == '}' && !value[1]) {
      ReportError("RecursiveLoadFromBuffer:  got } in key");
      break;
    }

    if (!quoted && value[0] == '{' && !value[1]) {
      if (depth >= KEYVALUES_MAX_DEPTH) {
        ReportError("RecursiveLoadFromBuffer:  blocks nested too deeply");
        SkipBlock();
      } else {
        RecursiveLoad(dat, depth + 1);
      }
    } else {
      if (conditional) {
        ReportError("RecursiveLoadFromBuffer:  got conditional between key and value");
        break;
      }
      SetTypedValue(dat, value);
      // A condition may follow the value; any other token is put back.
      if (NextMayBeCondition()) {
        const int position = m_Buf.TellGet();
        const char *next = ReadToken(escapes, quoted, conditional);
        if (next && conditional)
          accepted = EvaluateConditional(next) && accepted;
        else
          m_Buf.SeekGet(CUtlBuffer::SEEK_HEAD, position);
      }
    }

    if (!accepted) {
      (before ? before->m_pPeer : pKey->m_pSub) = nullptr;
      dat->deleteThis();
      last = before;
    }
  }
  PopErrorKey();
}

// --- Includes and base files -------------------------------------------------

KeyValues *CKeyValuesTextReader::LoadIncludedFile(const char *pFileName, bool bEscapes) {
  // The name is relative to the folder of the file that names it.
  char path[kMaxPath] = "";
  if (m_pResourceName) {
    Q_strncpy(path, m_pResourceName, sizeof(path));
    char *slash = nullptr;
    for (char *p = path; *p; ++p)
      if (*p == '/' || *p == '\\')
        slash = p;
    if (slash)
      slash[1] = 0;
    else
      path[0] = 0;
  }
  const bool fits = Q_strlen(path) + Q_strlen(pFileName) < kMaxPath;
  Q_strncat(path, pFileName, sizeof(path));

  std::vector<std::string> &loading = LoadingFiles();
  const std::string folded = FoldPath(path);
  bool circular = int(loading.size()) >= kMaxIncludeDepth;
  for (const std::string &name : loading)
    circular = circular || name == folded;
  if (circular) {
    ReportError("#include or #base of a file that is being loaded");
    return nullptr;
  }

  KeyValues *included = new KeyValues(path);
  included->UsesEscapeSequences(bEscapes);
  if (!fits || !m_pFileSystem || !included->LoadFromFile(m_pFileSystem, path, m_pPathID, m_pfnSymbol)) {
    DevMsg("KeyValues::ParseIncludedKeys: Couldn't load included keyvalue file %s\n", path);
    included->deleteThis();
    return nullptr;
  }
  return included;
}

void CKeyValuesTextReader::MergeBase(KeyValues *pTarget, const KeyValues *pBase) {
  // Names compare with case: equal case-sensitive symbols are equal texts.
  std::unordered_map<HKeySymbol, KeyValues *> byName;
  KeyValues *last = nullptr;
  for (KeyValues *dat = pTarget->m_pSub; dat; dat = dat->m_pPeer) {
    byName.emplace(dat->GetCaseSensitiveSymbol(), dat);
    last = dat;
  }
  for (const KeyValues *baseKey = pBase->m_pSub; baseKey; baseKey = baseKey->m_pPeer) {
    auto it = byName.find(baseKey->GetCaseSensitiveSymbol());
    if (it != byName.end()) {
      MergeBase(it->second, baseKey);
      continue;
    }
    KeyValues *copy = baseKey->MakeCopy();
    (last ? last->m_pPeer : pTarget->m_pSub) = copy;
    last = copy;
    byName.emplace(copy->GetCaseSensitiveSymbol(), copy);
  }
}

// --- Top level ----------------------------------------------------------------

void CKeyValuesTextReader::LoadTopLevel(KeyValues *pFirst) {
  const bool escapes = pFirst->m_bHasEscapeSequences != 0;
  KeyValues *previous = nullptr; // the last top-level key kept
  KeyValues *current = pFirst;   // the key the next name goes to
  KeyValues *includedHead = nullptr, *includedTail = nullptr;
  std::vector<KeyValues *> bases;

  while (m_Buf.IsValid()) {
    bool quoted, conditional;
    const char *token = ReadToken(escapes, quoted, conditional);
    if (!token || (!*token && !quoted))
      break;

    const bool isInclude = !Q_stricmp(token, "#include");
    if (isInclude || !Q_stricmp(token, "#base")) {
      token = ReadToken(escapes, quoted, conditional);
      if (!token || !*token) {
        ReportError(isInclude ? "#include is NULL " : "#base is NULL ");
        continue;
      }
      KeyValues *loaded = LoadIncludedFile(token, escapes);
      if (!loaded)
        continue;
      if (!isInclude) {
        bases.push_back(loaded);
        continue;
      }
      (includedTail ? includedTail->m_pPeer : includedHead) = loaded;
      for (includedTail = loaded; includedTail->m_pPeer;)
        includedTail = includedTail->m_pPeer;
      continue;
    }

    if (!current) {
      current = new KeyValues(token);
      current->UsesEscapeSequences(escapes);
    } else {
      current->SetName(token);
    }
    if (previous)
      previous->m_pPeer = current;

    bool accepted = true;
    token = ReadToken(escapes, quoted, conditional);
    if (token && conditional) {
      accepted = EvaluateConditional(token);
      token = ReadToken(escapes, quoted, conditional);
    }
    if (token && !quoted && token[0] == '{' && !token[1])
      RecursiveLoad(current, 1);
    else
      ReportError("LoadFromBuffer: missing {");

    if (accepted) {
      previous = current;
      current = nullptr;
    } else {
      // Emptied and reused for the next name.
      if (previous)
        previous->m_pPeer = nullptr;
      current->Clear();
    }
  }
  // A rejected key that no later name took.
  if (current && current != pFirst)
    current->deleteThis();

  if (includedHead) {
    KeyValues *tail = pFirst;
    while (tail->m_pPeer)
      tail = tail->m_pPeer;
    tail->m_pPeer = includedHead;
  }
  for (KeyValues *base : bases) {
    MergeBase(pFirst, base);
    base->deleteThis();
  }
}

// --- Entry points -------------------------------------------------------------

bool KeyValues::LoadFromBuffer(const char *resourceName, CUtlBuffer &buf, IFileSystem *pFileSystem,
                               const char *pPathID, GetSymbolProc_t pfnEvaluateSymbolProc) {
  if (!buf.IsText()) {
    // The reader needs text-mode reading: parse a text view of the bytes.
    const int remaining = buf.GetBytesRemaining();
    const void *data = remaining > 0 ? buf.PeekGet(remaining) : nullptr;
    if (!data)
      return true;
    CUtlBuffer text(data, remaining, CUtlBuffer::READ_ONLY | CUtlBuffer::TEXT_BUFFER);
    const bool ok = LoadFromBuffer(resourceName, text, pFileSystem, pPathID, pfnEvaluateSymbolProc);
    buf.SeekGet(CUtlBuffer::SEEK_CURRENT, text.TellGet());
    return ok;
  }

  CLoadLock lock;
  std::vector<std::string> &loading = LoadingFiles();
  loading.push_back(FoldPath(resourceName));
  CKeyValuesTextReader reader(resourceName, buf, pFileSystem, pPathID, pfnEvaluateSymbolProc);
  reader.LoadTopLevel(this);
  loading.pop_back();
  return true;
}

bool KeyValues::LoadFromBytes(const char *resourceName, const char *pData, int nSize,
                              IFileSystem *pFileSystem, const char *pPathID,
                              GetSymbolProc_t pfnEvaluateSymbolProc) {
  if (nSize > 2 && uint8(pData[0]) == 0xFF && uint8(pData[1]) == 0xFE) {
    // UTF-16 (little-endian) text: converted to UTF-8 first. Copied into
    // 16-bit units, since the bytes need not be aligned for them.
    const int units = (nSize - 2) / 2;
    std::vector<char16_t> wide(size_t(units) + 1, 0);
    memcpy(wide.data(), pData + 2, size_t(units) * 2);
    const int needed = V_UnicodeToUTF8(wide.data(), nullptr, 0);
    std::vector<char> utf8(size_t(needed > 0 ? needed : 1), 0);
    if (needed <= 0 || V_UnicodeToUTF8(wide.data(), utf8.data(), needed) <= 0) {
      Warning("KeyValues Error: malformed UTF-16 text in file %s\n", resourceName ? resourceName : "(null)");
      return false;
    }
    CUtlBuffer buf(utf8.data(), Q_strlen(utf8.data()), CUtlBuffer::READ_ONLY | CUtlBuffer::TEXT_BUFFER);
    return LoadFromBuffer(resourceName, buf, pFileSystem, pPathID, pfnEvaluateSymbolProc);
  }
  CUtlBuffer buf(pData, nSize, CUtlBuffer::READ_ONLY | CUtlBuffer::TEXT_BUFFER);
  return LoadFromBuffer(resourceName, buf, pFileSystem, pPathID, pfnEvaluateSymbolProc);
}

bool KeyValues::LoadFromBuffer(const char *resourceName, const char *pBuffer, IFileSystem *pFileSystem,
                               const char *pPathID, GetSymbolProc_t pfnEvaluateSymbolProc) {
  if (!pBuffer)
    return true;
  const size_t length = strlen(pBuffer);
  if (length > 2 && uint8(pBuffer[0]) == 0xFF && uint8(pBuffer[1]) == 0xFE) {
    // UTF-16 ends at a 16-bit zero, which the caller guarantees.
    size_t size = 2;
    while (pBuffer[size] || pBuffer[size + 1])
      size += 2;
    if (size > size_t(INT_MAX))
      return false;
    return LoadFromBytes(resourceName, pBuffer, int(size), pFileSystem, pPathID, pfnEvaluateSymbolProc);
  }
  if (length > size_t(INT_MAX))
    return false;
  CUtlBuffer buf(pBuffer, int(length), CUtlBuffer::READ_ONLY | CUtlBuffer::TEXT_BUFFER);
  return LoadFromBuffer(resourceName, buf, pFileSystem, pPathID, pfnEvaluateSymbolProc);
}

bool KeyValues::LoadFromFile(IFileSystem *filesystem, const char *resourceName, const char *pathID,
                             GetSymbolProc_t pfnEvaluateSymbolProc) {
  if (!filesystem || !resourceName)
    return false;
  FileHandle_t file = filesystem->Open(resourceName, "rb", pathID);
  if (!file)
    return false;
  const unsigned int size = filesystem->Size(file);
  if (size > unsigned(INT_MAX) - 2) {
    filesystem->Close(file);
    return false;
  }
  // Two zero bytes end the data as text of either width.
  std::vector<char> data(size_t(size) + 2, 0);
  const int read = filesystem->Read(data.data(), int(size), file);
  filesystem->Close(file);
  if (read != int(size))
    return false;
  return LoadFromBytes(resourceName, data.data(), int(size), filesystem, pathID, pfnEvaluateSymbolProc);
}
