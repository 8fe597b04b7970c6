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
#include <cfloat>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The first c1, c2 or c3 in [p, end), or end: sixteen or eight bytes at a
// time, as quoted texts are scanned for their closing quote.
const char *FindAny(const char *p, const char *end, char c1, char c2, char c3) {
#if defined(__SSE2__)
  const __m128i v1 = _mm_set1_epi8(c1), v2 = _mm_set1_epi8(c2), v3 = _mm_set1_epi8(c3);
  for (; end - p >= 16; p += 16) {
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    const __m128i hits =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(w, v1), _mm_cmpeq_epi8(w, v2)), _mm_cmpeq_epi8(w, v3));
    if (const int mask = _mm_movemask_epi8(hits))
      return p + __builtin_ctz(unsigned(mask));
  }
#endif
  constexpr uint64 kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
  const uint64 k1 = kOnes * uint8(c1), k2 = kOnes * uint8(c2), k3 = kOnes * uint8(c3);
  for (; end - p >= 8; p += 8) {
    uint64 w;
    memcpy(&w, p, 8);
    const uint64 x1 = w ^ k1, x2 = w ^ k2, x3 = w ^ k3;
    // High bit of each byte that is zero in x1, x2 or x3; a borrow can only
    // mark bytes above a true match, so the lowest mark is the first match.
    const uint64 hits = (((x1 - kOnes) & ~x1) | ((x2 - kOnes) & ~x2) | ((x3 - kOnes) & ~x3)) & kHighs;
    if (hits)
      return p + (__builtin_ctzll(hits) >> 3);
  }
  while (p < end && *p != c1 && *p != c2 && *p != c3)
    ++p;
  return p;
}

// Past the plain characters of a bare token in [p, end). Sixteen bytes at a
// time find the first byte that may end it (a quote, a brace, a bracket, or
// a byte up to the space, most control bytes being plain), then bytes.
const char *SkipPlainBareChars(const char *p, const char *end) {
#if defined(__SSE2__)
  const __m128i space = _mm_set1_epi8(' '), quote = _mm_set1_epi8('"');
  const __m128i open = _mm_set1_epi8('{'), close = _mm_set1_epi8('}');
  const __m128i openBracket = _mm_set1_epi8('['), closeBracket = _mm_set1_epi8(']');
  for (; end - p >= 16; p += 16) {
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    const __m128i low = _mm_cmpeq_epi8(_mm_max_epu8(w, space), space);
    const __m128i stops =
        _mm_or_si128(_mm_or_si128(_mm_or_si128(low, _mm_cmpeq_epi8(w, quote)),
                                  _mm_or_si128(_mm_cmpeq_epi8(w, open), _mm_cmpeq_epi8(w, close))),
                     _mm_or_si128(_mm_cmpeq_epi8(w, openBracket), _mm_cmpeq_epi8(w, closeBracket)));
    if (const int mask = _mm_movemask_epi8(stops)) {
      p += __builtin_ctz(unsigned(mask));
      break;
    }
  }
#endif
  while (p < end && IsPlainBareChar(uint8(*p)))
    ++p;
  return p;
}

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

// Characters that may start a number (both parsers skip leading white
// space), and those of a decimal float. A float only where the C library's
// decimal syntax is used: "inf", "nan" and hexadecimal floats are texts, as
// the files mean them.
constexpr std::array<bool, 256> CharTable(const char *chars) {
  std::array<bool, 256> table{};
  for (const char *c = chars; *c; ++c)
    table[uint8(*c)] = true;
  return table;
}
constexpr auto kNumberStartChars = CharTable(" \t\n\v\f\r0123456789.+-");
constexpr auto kDecimalFloatChars = CharTable(" \t\n\v\f\r0123456789.eE+-");

bool HasOnlyDecimalFloatChars(const char *text, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (!kDecimalFloatChars[uint8(text[i])])
      return false;
  return true;
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Key names already named by the key-values system. Once a spelling has both
// its symbols they never change, and the system's copy of its text never
// moves, so a name found here needs neither the system's call and lock nor a
// terminated copy of the token. Files are read again and again, and name the
// same keys.
//
// Text loads hold the system's load lock, so one cache in each module serves
// them all. It is plain zeroed static storage: nothing to construct before a
// load, nothing to free when the module is unloaded or the process ends, and
// nothing that would keep an unloaded module mapped for a thread's sake.
class CNameCache {
public:
  // Half a cache line, zero when free. A name that fits is kept in the entry
  // itself, so that a name met once per file costs one miss, not two.
  static constexpr uint32 kInline = 16;
  struct Entry {
    char name[kInline]; // the name, or a pointer to the system's copy of a longer one
    uint32 lengthPlusOne; // 0 for a free slot
    uint32 hash;
    HKeySymbol exact;
    HKeySymbol caseless;

    uint32 Length() const { return lengthPlusOne - 1; }
    const char *Text() const {
      if (Length() <= kInline)
        return name;
      const char *text;
      memcpy(&text, name, sizeof(text));
      return text;
    }
  };
  static_assert(sizeof(Entry) == 32);

  // Eight bytes at a time, the last ones overlapping the chunk before them
  // rather than copied out one by one: names are short, and every key takes
  // one.
  static uint32 Hash(const char *p, size_t n) {
    uint64 hash = n * 0x9E3779B97F4A7C15ull;
    if (n >= 8) {
      for (size_t i = 0; i + 8 < n; i += 8) {
        hash = (hash ^ Load8(p + i)) * 0x9E3779B97F4A7C15ull;
        hash ^= hash >> 29;
      }
      hash ^= Load8(p + n - 8);
    } else if (n >= 4) {
      hash ^= Load4(p) | uint64(Load4(p + n - 4)) << 32;
    } else if (n > 0) {
      hash ^= uint8(p[0]) | uint32(uint8(p[n / 2])) << 8 | uint32(uint8(p[n - 1])) << 16;
    }
    // Every bit of the last bytes reaches the low bits that pick the slot:
    // names often differ only in their last characters.
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 33;
    hash *= 0xC4CEB9FE1A85EC53ull;
    hash ^= hash >> 33;
    return uint32(hash);
  }

  // n bytes equal; a short name is a few loads rather than a call.
  static bool Same(const char *a, const char *b, size_t n) {
    if (n >= 8 && n <= 16)
      return Load8(a) == Load8(b) && Load8(a + n - 8) == Load8(b + n - 8);
    if (n >= 4 && n < 8)
      return Load4(a) == Load4(b) && Load4(a + n - 4) == Load4(b + n - 4);
    return memcmp(a, b, n) == 0;
  }

  const Entry *Find(const char *p, uint32 n, uint32 hash) const {
    for (size_t i = hash & kMask;; i = (i + 1) & kMask) {
      const Entry &e = m_Entries[i];
      if (!e.lengthPlusOne)
        return nullptr;
      if (e.hash == hash && e.Length() == n && Same(e.Text(), p, n))
        return &e;
    }
  }

  // A name with both its symbols; text is the system's copy. At most half
  // the slots are used: past that the cache starts over.
  void Add(const char *text, uint32 length, uint32 hash, HKeySymbol exact, HKeySymbol caseless) {
    if ((m_nUsed + 1) * 2 > kSlots) {
      memset(m_Entries, 0, sizeof(m_Entries));
      m_nUsed = 0;
    }
    size_t i = hash & kMask;
    while (m_Entries[i].lengthPlusOne)
      i = (i + 1) & kMask;
    Entry &e = m_Entries[i];
    if (length <= kInline)
      memcpy(e.name, text, length);
    else
      memcpy(e.name, &text, sizeof(text));
    e.lengthPlusOne = length + 1;
    e.hash = hash;
    e.exact = exact;
    e.caseless = caseless;
    ++m_nUsed;
  }

private:
  static uint64 Load8(const char *p) {
    uint64 v;
    memcpy(&v, p, 8);
    return v;
  }
  static uint32 Load4(const char *p) {
    uint32 v;
    memcpy(&v, p, 4);
    return v;
  }

  static constexpr size_t kSlots = 8192, kMask = kSlots - 1;
  Entry m_Entries[kSlots]; // probed in turn from a name's hash
  size_t m_nUsed;
};

// Used only under the load lock.
CNameCache s_NameCache;

} // namespace

class CKeyValuesTextReader {
public:
  CKeyValuesTextReader(const char *resourceName, CUtlBuffer &buf, IFileSystem *pFileSystem,
                       const char *pPathID, GetSymbolProc_t pfnSymbol)
      : m_pResourceName(resourceName), m_Buf(buf), m_pFileSystem(pFileSystem), m_pPathID(pPathID),
        m_pfnSymbol(pfnSymbol), m_Names(s_NameCache) {}

  void LoadTopLevel(KeyValues *pFirst);

private:
  // A token: its text is in the data or in m_Token and is not terminated
  // (CString terminates it); it ends before any zero byte. Null text at the
  // end of the data.
  struct Token {
    const char *text = nullptr;
    int length = 0;
    bool quoted = false;
    bool conditional = false;
    // A bare brace.
    bool Is(char c) const { return !quoted && length == 1 && text[0] == c; }
  };

  Token ReadToken(bool bEscapes) {
    if (m_pCur || EnterMemory())
      return ReadTokenInMemory(bEscapes);
    return ReadTokenFromBuffer(bEscapes);
  }
  Token ReadTokenInMemory(bool bEscapes);
  Token ReadTokenFromBuffer(bool bEscapes);
  template <class Peek, class Advance> Token ReadBareToken(Peek peek, Advance advance);
  const char *CString(const Token &token);
  bool NextMayBeCondition();
  bool EnterMemory();
  void LeaveMemory();
  int Tell() const;
  void Seek(int position);
  bool EvaluateConditional(const char *pCondition);
  void NameKey(KeyValues *pKey, const Token &name);
  void RecursiveLoad(KeyValues *pKey, int depth);
  void SkipBlock();
  static void SetTypedValue(KeyValues *pKey, const char *pValue, size_t length);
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
  CNameCache &m_Names;
  // Quoted text without and with backslash escapes.
  CUtlCharConversion *const m_pConversions[2] = {GetNoEscCharConversion(), GetCStringCharConversion()};
  char m_Token[kTokenSize];
  // The rest of the buffer when it is all in memory (the usual case: a whole
  // file or string), read through a cursor of the reader's own: buffer
  // offset m_iMemStart is at m_pMem, and the buffer's get position is set
  // from m_pCur only when the buffer itself is used again. m_pCur is null
  // while the buffer is read directly.
  const char *m_pMem = nullptr;
  const char *m_pCur = nullptr;
  const char *m_pEnd = nullptr;
  int m_iMemStart = 0;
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

// Takes the rest of the buffer into memory for the cursor, when the buffer
// can show it at once; otherwise tokens go byte by byte through the buffer.
bool CKeyValuesTextReader::EnterMemory() {
  const int nData = m_Buf.GetBytesRemaining();
  if (!m_Buf.IsText() || !m_Buf.IsValid() || nData <= 0)
    return false;
  const char *pData = static_cast<const char *>(m_Buf.PeekGet(nData));
  if (!pData)
    return false;
  m_pMem = m_pCur = pData;
  m_pEnd = pData + nData;
  m_iMemStart = m_Buf.TellGet();
  return true;
}

// Sets the buffer's get position from the cursor, before the buffer is used.
void CKeyValuesTextReader::LeaveMemory() {
  if (!m_pCur)
    return;
  m_Buf.SeekGet(CUtlBuffer::SEEK_HEAD, m_iMemStart + int(m_pCur - m_pMem));
  m_pCur = nullptr;
}

int CKeyValuesTextReader::Tell() const {
  return m_pCur ? m_iMemStart + int(m_pCur - m_pMem) : m_Buf.TellGet();
}

void CKeyValuesTextReader::Seek(int position) {
  if (m_pCur && position >= m_iMemStart && position - m_iMemStart <= m_pEnd - m_pMem) {
    m_pCur = m_pMem + (position - m_iMemStart);
    return;
  }
  LeaveMemory();
  m_Buf.SeekGet(CUtlBuffer::SEEK_HEAD, position);
}

const char *CKeyValuesTextReader::CString(const Token &token) {
  if (token.text != m_Token)
    memcpy(m_Token, token.text, size_t(token.length));
  m_Token[token.length] = 0;
  return m_Token;
}

// A token read through the buffer, a byte at a time.
CKeyValuesTextReader::Token CKeyValuesTextReader::ReadTokenFromBuffer(bool bEscapes) {
  // White space and comments, as often as they follow each other.
  for (;;) {
    const char *c;
    while ((c = static_cast<const char *>(m_Buf.PeekGet(1))) && IsWhite(uint8(*c)))
      m_Buf.SeekGet(CUtlBuffer::SEEK_CURRENT, 1);
    if (!m_Buf.IsValid() || !c)
      return Token();
    if (!m_Buf.PeekStringMatch(0, "//", 2))
      break;
    m_Buf.EatCPPComment();
  }
  const char first = *static_cast<const char *>(m_Buf.PeekGet(1));

  Token token;
  token.text = m_Token;
  if (first == '"') {
    token.quoted = true;
    m_Buf.GetDelimitedString(m_pConversions[bEscapes], m_Token, kTokenSize);
    token.length = int(strlen(m_Token));
    return token;
  }
  if (first == '{' || first == '}') {
    m_Token[0] = first;
    token.length = 1;
    m_Buf.SeekGet(CUtlBuffer::SEEK_CURRENT, 1);
    return token;
  }

  return ReadBareToken(
      [this] {
        const char *p = static_cast<const char *>(m_Buf.PeekGet(1));
        return p ? int(uint8(*p)) : -1;
      },
      [this] { m_Buf.SeekGet(CUtlBuffer::SEEK_CURRENT, 1); });
}

// A bare token into m_Token, from the characters peek() yields (-1 at the
// end); advance() moves past one. Inside "[...]" white space does not end it.
template <class Peek, class Advance>
CKeyValuesTextReader::Token CKeyValuesTextReader::ReadBareToken(Peek peek, Advance advance) {
  Token token;
  token.text = m_Token;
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
      token.conditional = true;
    }
    if (n < kTokenSize - 1) {
      m_Token[n++] = c;
    } else if (!reportedOverflow) {
      ReportError(" ReadToken overflow");
      reportedOverflow = true;
    }
  }
  m_Token[n] = 0;
  token.length = n;
  return token;
}

// ReadToken at the cursor, with the same tokens, positions and reports.
// Tokens are left in the data where they can be.
CKeyValuesTextReader::Token CKeyValuesTextReader::ReadTokenInMemory(bool bEscapes) {
  const char *const end = m_pEnd;
  const char *s = SkipWhiteAndComments(m_pCur, end);
  m_pCur = s;
  if (s == end) {
    LeaveMemory();
    return Token();
  }

  Token token;
  if (*s == '"') {
    token.quoted = true;
    CUtlCharConversion *pConv = m_pConversions[bEscapes];
    const char escape = pConv->GetEscapeChar();
    const char *q = FindAny(s + 1, end, '"', escape, 0);
    // The token ends at a zero byte; the text goes on to the closing quote.
    const char *textEnd = q;
    if (q != end && *q == 0)
      q = FindAny(q, end, '"', escape, '"');
    if (q == end || *q != '"') {
      // An escape or a missing closing quote: the conversion's own reader.
      LeaveMemory();
      m_Buf.GetDelimitedString(pConv, m_Token, kTokenSize);
      token.text = m_Token;
      token.length = int(strlen(m_Token));
      return token;
    }
    token.text = s + 1;
    token.length = int(std::min(textEnd - (s + 1), std::ptrdiff_t(kTokenSize - 1)));
    m_pCur = q + 1;
    return token;
  }
  if (*s == '{' || *s == '}') {
    token.text = s;
    token.length = 1;
    m_pCur = s + 1;
    return token;
  }

  // The usual bare token is a run of plain characters, taken at once; only
  // what follows it (an end, a bracket, an overlong run) goes through the
  // general reader below.
  const char *runEnd = std::min(end, s + (kTokenSize - 1));
  const char *run = SkipPlainBareChars(s, runEnd);
  if (run < end && !IsPlainBareChar(uint8(*run)) && *run != '[' && *run != ']') {
    token.text = s;
    token.length = int(run - s);
    m_pCur = run;
    return token;
  }
  token = ReadBareToken([&] { return s < end ? int(uint8(*s)) : -1; }, [&] { ++s; });
  m_pCur = s;
  return token;
}

// Whether the next token could be a condition. Only a bare token can, so
// text in memory that goes on with a quote, a brace or nothing needs no
// reading (and putting back) of that token.
bool CKeyValuesTextReader::NextMayBeCondition() {
  if (!m_pCur && !EnterMemory())
    return true;
  // Any token read next starts past this white space.
  m_pCur = SkipWhiteAndComments(m_pCur, m_pEnd);
  return m_pCur != m_pEnd && *m_pCur != '"' && *m_pCur != '{' && *m_pCur != '}';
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

void CKeyValuesTextReader::SetTypedValue(KeyValues *pKey, const char *pValue, size_t length) {
  if (length == 0) {
    pKey->SetStringValue("", 0);
    return;
  }
  if (length == 18 && pValue[0] == '0' && pValue[1] == 'x') {
    bool hex = true;
    for (size_t i = 2; i < 18 && hex; ++i)
      hex = IsHexDigit(pValue[i]);
    if (hex) {
      char digits[17];
      memcpy(digits, pValue + 2, 16);
      digits[16] = 0;
      pKey->SetUint64Value(strtoull(digits, nullptr, 16));
      return;
    }
  }
  // Most values are names and paths, not numbers.
  if (!kNumberStartChars[uint8(pValue[0])]) {
    pKey->SetStringValue(pValue, length);
    return;
  }
  // A sign and at most 9 digits: strtoll and strtof below would both stop at
  // the end, which makes it an int, and it cannot overflow.
  const char *const end = pValue + length;
  const char *digits = pValue + (pValue[0] == '-' || pValue[0] == '+');
  if (size_t(end - digits) - 1 < 9) {
    int value = 0;
    const char *p = digits;
    for (; p < end && *p >= '0' && *p <= '9'; ++p)
      value = value * 10 + (*p - '0');
    if (p == end) {
      pKey->m_iValue = pValue[0] == '-' ? -value : value;
      pKey->m_iDataType = KeyValues::TYPE_INT;
      return;
    }
  }
#if FLT_EVAL_METHOD == 0
  // A sign, seven digits at most and one point: the quotient of the digits
  // and a power of ten, both exact floats, which division rounds once, as
  // strtof below rounds the decimal.
  {
    uint32 mantissa = 0;
    int nDigits = 0, nFraction = 0;
    bool point = false;
    const char *p = digits;
    for (; p < end; ++p) {
      if (*p >= '0' && *p <= '9') {
        mantissa = mantissa * 10 + uint32(*p - '0');
        nFraction += point;
        if (++nDigits > 7)
          break;
      } else if (*p == '.' && !point) {
        point = true;
      } else {
        break;
      }
    }
    if (p == end && point && nDigits > 0) {
      static constexpr float kPowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f};
      const float value = float(mantissa) / kPowersOfTen[nFraction];
      pKey->m_flValue = pValue[0] == '-' ? -value : value;
      pKey->m_iDataType = KeyValues::TYPE_FLOAT;
      return;
    }
  }
#endif
  // Both parsers below skip leading white space and stop at any later white
  // space, so a value with white space after its start ("0 0 64") is text.
  const char *start = pValue;
  while (start < end && IsWhite(uint8(*start)))
    ++start;
  for (const char *p = start; p < end; ++p) {
    if (IsWhite(uint8(*p))) {
      pKey->SetStringValue(pValue, length);
      return;
    }
  }
  // The C library's parsers want a terminated text; tokens are shorter.
  char text[kTokenSize];
  if (length >= sizeof(text)) {
    pKey->SetStringValue(pValue, length);
    return;
  }
  memcpy(text, pValue, length);
  text[length] = 0;
  // Ints are 32 bits, whatever the C library's long is.
  errno = 0;
  char *intEnd;
  const long long intValue = strtoll(text, &intEnd, 10);
  const bool overflow = errno == ERANGE || intValue > INT_MAX || intValue < INT_MIN;
  char *floatEnd;
  const float floatValue = strtof(text, &floatEnd);
  if (*floatEnd == 0 && floatEnd > intEnd && HasOnlyDecimalFloatChars(text, length)) {
    pKey->m_flValue = floatValue;
    pKey->m_iDataType = KeyValues::TYPE_FLOAT;
  } else if (*intEnd == 0 && !overflow) {
    pKey->m_iValue = int(intValue);
    pKey->m_iDataType = KeyValues::TYPE_INT;
  } else {
    pKey->SetStringValue(pValue, length);
  }
}

// --- Blocks -------------------------------------------------------------------

// Names a key through the module's cache of names already named.
void CKeyValuesTextReader::NameKey(KeyValues *pKey, const Token &name) {
  const uint32 hash = CNameCache::Hash(name.text, size_t(name.length));
  if (const CNameCache::Entry *cached = m_Names.Find(name.text, uint32(name.length), hash)) {
    pKey->SetNameSymbols(cached->caseless, cached->exact);
    return;
  }
  IKeyValuesSystem *system = KeyValuesSystem();
  HKeySymbol caseless = INVALID_KEY_SYMBOL;
  const HKeySymbol exact = system->GetSymbolForStringCaseSensitive(caseless, CString(name));
  pKey->SetNameSymbols(caseless, exact);
  if (exact != INVALID_KEY_SYMBOL && caseless != INVALID_KEY_SYMBOL)
    m_Names.Add(system->GetStringForSymbol(exact), uint32(name.length), hash, exact, caseless);
}

void CKeyValuesTextReader::SkipBlock() {
  int level = 1;
  while (level > 0) {
    const Token token = ReadToken(false);
    if (!token.text || (!token.length && !token.quoted))
      return; // the end, or a zero byte that no token consumes
    if (token.Is('{'))
      ++level;
    else if (token.Is('}'))
      --level;
  }
}

void CKeyValuesTextReader::RecursiveLoad(KeyValues *pKey, int depth) {
  PushErrorKey(pKey);
  const bool escapes = pKey->m_bHasEscapeSequences != 0;
  KeyValues *last = pKey->LastSubKey();
  for (;;) {
    const Token name = ReadToken(escapes);
    if (!name.text) {
      ReportError("RecursiveLoadFromBuffer:  got EOF instead of keyname");
      break;
    }
    if (!name.length) {
      ReportError("RecursiveLoadFromBuffer:  got empty keyname");
      break;
    }
    if (name.Is('}'))
      break;

    KeyValues *dat = new KeyValues(KeyValues::Unnamed());
    NameKey(dat, name);
    dat->UsesEscapeSequences(escapes);
    KeyValues *before = last;
    (before ? before->m_pPeer : pKey->m_pSub) = dat;
    last = dat;

    bool accepted = true;
    Token value = ReadToken(escapes);
    if (value.text && value.conditional) {
      accepted = EvaluateConditional(CString(value));
      value = ReadToken(escapes);
    }
    if (!value.text) {
      ReportError("RecursiveLoadFromBuffer:  got NULL key");
      break;
    }
    if (value.Is('}')) {
      ReportError("RecursiveLoadFromBuffer:  got } in key");
      break;
    }

    if (value.Is('{')) {
      if (depth >= KEYVALUES_MAX_DEPTH) {
        ReportError("RecursiveLoadFromBuffer:  blocks nested too deeply");
        SkipBlock();
      } else {
        RecursiveLoad(dat, depth + 1);
      }
    } else {
      if (value.conditional) {
        ReportError("RecursiveLoadFromBuffer:  got conditional between key and value");
        break;
      }
      SetTypedValue(dat, value.text, size_t(value.length));
      // A condition may follow the value; any other token is put back.
      if (NextMayBeCondition()) {
        const int position = Tell();
        const Token next = ReadToken(escapes);
        if (next.text && next.conditional)
          accepted = EvaluateConditional(CString(next)) && accepted;
        else
          Seek(position);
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
    Token token = ReadToken(escapes);
    if (!token.text || (!token.length && !token.quoted))
      break;

    const char *text = CString(token);
    const bool isInclude = !Q_stricmp(text, "#include");
    if (isInclude || !Q_stricmp(text, "#base")) {
      token = ReadToken(escapes);
      if (!token.text || !token.length) {
        ReportError(isInclude ? "#include is NULL " : "#base is NULL ");
        continue;
      }
      KeyValues *loaded = LoadIncludedFile(CString(token), escapes);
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
      current = new KeyValues(KeyValues::Unnamed());
      current->UsesEscapeSequences(escapes);
    }
    NameKey(current, token);
    if (previous)
      previous->m_pPeer = current;

    bool accepted = true;
    token = ReadToken(escapes);
    if (token.text && token.conditional) {
      accepted = EvaluateConditional(CString(token));
      token = ReadToken(escapes);
    }
    if (token.text && token.Is('{'))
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
  // The buffer reads on from where the text ended.
  LeaveMemory();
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
