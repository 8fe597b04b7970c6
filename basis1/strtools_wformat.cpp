// Bounded wide (UTF-16) formatting. Numbers go through the C library's
// narrow formatter one conversion at a time and are widened; texts and
// characters are padded here.
#include "basis1/strtools.h"

#include <cstddef>
#include <cstdio>
#include <memory>
#include <type_traits>

namespace {

// Appends to a bounded wide buffer, counting the whole output so that a cut
// can be reported.
class WideSink {
public:
  WideSink(char16_t *dest, int count) : m_dest(dest), m_count(count) {}

  void Put(char16_t c) {
    if (m_len < m_count - 1)
      m_dest[m_len] = c;
    if (m_len < INT32_MAX)
      ++m_len;
  }
  void Repeat(char16_t c, int n) {
    for (int i = 0; i < n; ++i)
      Put(c);
  }
  // The length, or count when cut; the output is terminated either way.
  int Finish() {
    if (m_len < m_count) {
      m_dest[m_len] = 0;
      return m_len;
    }
    m_dest[m_count - 1] = 0;
    return m_count;
  }

private:
  char16_t *m_dest;
  int m_count;
  int m_len = 0;
};

enum class LengthModifier { None, Char, Short, Long, LongLong, Size, Max, PtrDiff };

struct FormatDirective {
  bool leftAlign = false;
  char flags[8] = {}; // the narrow flags, for number conversions
  int width = -1;
  int precision = -1;
  LengthModifier length = LengthModifier::None;
};

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Reads digits with saturation so that a huge width stays an int.
int ReadCount(const char16_t *&fmt) {
  int value = 0;
  for (; IsDigit(*fmt); ++fmt)
    value = value > (INT32_MAX - 9) / 10 ? INT32_MAX : value * 10 + (*fmt - u'0');
  return value;
}

// Pads len characters of output to the directive's width, writing them
// through emit.
template <class Emit> void Padded(WideSink &sink, const FormatDirective &directive, int len, Emit emit) {
  const int pad = directive.width > len ? directive.width - len : 0;
  if (!directive.leftAlign)
    sink.Repeat(u' ', pad);
  emit();
  if (directive.leftAlign)
    sink.Repeat(u' ', pad);
}

const char *NullText(const char *) { return "(null)"; }
const char16_t *NullText(const char16_t *) { return u"(null)"; }

template <class Char> void PutText(WideSink &sink, const FormatDirective &directive, const Char *text) {
  if (!text)
    text = NullText(text);
  int len = 0;
  while ((directive.precision < 0 || len < directive.precision) && text[len])
    ++len;
  Padded(sink, directive, len, [&] {
    for (int i = 0; i < len; ++i)
      sink.Put(static_cast<char16_t>(static_cast<std::make_unsigned_t<Char>>(text[i])));
  });
}

// Formats one number conversion with the narrow formatter and widens it.
template <class T>
void PutNumber(WideSink &sink, const FormatDirective &directive, const char *lengthText, char conv, T value) {
  char width[16] = "", precision[16] = "";
  if (directive.width >= 0)
    Q_snprintf(width, sizeof(width), "%d", directive.width);
  if (directive.precision >= 0)
    Q_snprintf(precision, sizeof(precision), ".%d", directive.precision);
  char narrowFormat[64];
  Q_snprintf(narrowFormat, sizeof(narrowFormat), "%%%s%s%s%s%c", directive.flags, width, precision, lengthText, conv);

  char local[128];
  const int len = snprintf(local, sizeof(local), narrowFormat, value);
  if (len < 0)
    return;
  const char *text = local;
  std::unique_ptr<char[]> big;
  if (static_cast<size_t>(len) >= sizeof(local)) {
    big.reset(new char[static_cast<size_t>(len) + 1]);
    snprintf(big.get(), static_cast<size_t>(len) + 1, narrowFormat, value);
    text = big.get();
  }
  for (int i = 0; i < len; ++i)
    sink.Put(static_cast<unsigned char>(text[i]));
}

void PutSigned(WideSink &sink, const FormatDirective &directive, char conv, va_list &args) {
  long long value;
  switch (directive.length) {
  case LengthModifier::Long:
    value = va_arg(args, long);
    break;
  case LengthModifier::LongLong:
    value = va_arg(args, long long);
    break;
  case LengthModifier::Size:
  case LengthModifier::PtrDiff:
    value = va_arg(args, ptrdiff_t);
    break;
  case LengthModifier::Max:
    value = va_arg(args, intmax_t);
    break;
  case LengthModifier::Char:
    value = static_cast<signed char>(va_arg(args, int));
    break;
  case LengthModifier::Short:
    value = static_cast<short>(va_arg(args, int));
    break;
  default:
    value = va_arg(args, int);
    break;
  }
  PutNumber(sink, directive, "ll", conv, value);
}

void PutUnsigned(WideSink &sink, const FormatDirective &directive, char conv, va_list &args) {
  unsigned long long value;
  switch (directive.length) {
  case LengthModifier::Long:
    value = va_arg(args, unsigned long);
    break;
  case LengthModifier::LongLong:
    value = va_arg(args, unsigned long long);
    break;
  case LengthModifier::Size:
  case LengthModifier::PtrDiff:
    value = va_arg(args, size_t);
    break;
  case LengthModifier::Max:
    value = va_arg(args, uintmax_t);
    break;
  case LengthModifier::Char:
    value = static_cast<unsigned char>(va_arg(args, unsigned int));
    break;
  case LengthModifier::Short:
    value = static_cast<unsigned short>(va_arg(args, unsigned int));
    break;
  default:
    value = va_arg(args, unsigned int);
    break;
  }
  PutNumber(sink, directive, "ll", conv, value);
}

// Reads flags, width, precision and length of one conversion; fmt is left
// on the conversion character.
FormatDirective ReadSpec(const char16_t *&fmt, va_list &args) {
  FormatDirective directive;
  int nFlags = 0;
  for (;; ++fmt) {
    const char16_t c = *fmt;
    if (c != u'-' && c != u'+' && c != u' ' && c != u'#' && c != u'0')
      break;
    if (c == u'-')
      directive.leftAlign = true;
    if (nFlags < static_cast<int>(sizeof(directive.flags)) - 1)
      directive.flags[nFlags++] = static_cast<char>(c);
  }
  if (*fmt == u'*') {
    ++fmt;
    directive.width = va_arg(args, int);
    if (directive.width < 0) {
      // A negative width from the arguments means left alignment.
      directive.leftAlign = true;
      directive.width = directive.width == INT32_MIN ? INT32_MAX : -directive.width;
      if (nFlags < static_cast<int>(sizeof(directive.flags)) - 1)
        directive.flags[nFlags++] = '-';
    }
  } else if (IsDigit(*fmt)) {
    directive.width = ReadCount(fmt);
  }
  if (*fmt == u'.') {
    ++fmt;
    if (*fmt == u'*') {
      ++fmt;
      directive.precision = va_arg(args, int); // negative: as if none was given
      if (directive.precision < 0)
        directive.precision = -1;
    } else {
      directive.precision = ReadCount(fmt);
    }
  }
  switch (*fmt) {
  case u'h':
    ++fmt;
    directive.length = LengthModifier::Short;
    if (*fmt == u'h') {
      ++fmt;
      directive.length = LengthModifier::Char;
    }
    break;
  case u'l':
    ++fmt;
    directive.length = LengthModifier::Long;
    if (*fmt == u'l') {
      ++fmt;
      directive.length = LengthModifier::LongLong;
    }
    break;
  case u'z':
    ++fmt;
    directive.length = LengthModifier::Size;
    break;
  case u'j':
    ++fmt;
    directive.length = LengthModifier::Max;
    break;
  case u't':
    ++fmt;
    directive.length = LengthModifier::PtrDiff;
    break;
  default:
    break;
  }
  return directive;
}

} // namespace

int V_vsnwprintf(char16_t *dest, int count, const char16_t *fmt, va_list argsIn) {
  if (!dest || count <= 0)
    return 0;
  WideSink sink(dest, count);
  if (!fmt)
    return sink.Finish();

  va_list args;
  va_copy(args, argsIn);
  while (*fmt) {
    if (*fmt != u'%') {
      sink.Put(*fmt++);
      continue;
    }
    const char16_t *start = fmt++;
    FormatDirective directive = ReadSpec(fmt, args);
    // Nothing wider than the buffer can show: a cut is reported all the
    // same, and a huge width or precision costs no time or memory.
    if (directive.width > count)
      directive.width = count;
    if (directive.precision > count)
      directive.precision = count;
    const char16_t conv = *fmt;
    if (conv)
      ++fmt;
    switch (conv) {
    case u'%':
      sink.Put(u'%');
      break;
    case u'd':
    case u'i':
      PutSigned(sink, directive, static_cast<char>(conv), args);
      break;
    case u'u':
    case u'o':
    case u'x':
    case u'X':
      PutUnsigned(sink, directive, static_cast<char>(conv), args);
      break;
    case u'f':
    case u'F':
    case u'e':
    case u'E':
    case u'g':
    case u'G':
    case u'a':
    case u'A':
      PutNumber(sink, directive, "", static_cast<char>(conv), va_arg(args, double));
      break;
    case u'p':
      PutNumber(sink, directive, "", 'p', va_arg(args, void *));
      break;
    case u'c': {
      const char16_t c = directive.length == LengthModifier::Short
                             ? static_cast<char16_t>(static_cast<unsigned char>(va_arg(args, int)))
                             : static_cast<char16_t>(va_arg(args, int));
      Padded(sink, directive, 1, [&] { sink.Put(c); });
      break;
    }
    case u's':
      if (directive.length == LengthModifier::Short)
        PutText(sink, directive, va_arg(args, const char *));
      else
        PutText(sink, directive, va_arg(args, const char16_t *));
      break;
    case u'S':
      PutText(sink, directive, va_arg(args, const char *));
      break;
    default:
      // Unknown or unsupported (including %n): written as it stands.
      for (const char16_t *p = start; p != fmt; ++p)
        sink.Put(*p);
      break;
    }
  }
  va_end(args);
  return sink.Finish();
}

int V_snwprintf(char16_t *dest, int count, const char16_t *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  const int len = V_vsnwprintf(dest, count, fmt, args);
  va_end(args);
  return len;
}
