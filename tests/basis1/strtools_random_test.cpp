// Random texts through the parsers and the path and slicing functions:
// under the sanitizers nothing may read or write outside its buffers, and
// every bounded output stays terminated within its size.
#include "basis1/strtools.h"
#include "basis1/utlvector.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

// Characters the functions treat specially, plus any byte.
std::string RandomText(std::mt19937 &rng) {
  static const char kSpecial[] = "./\\:.-'0xXeE9aA,";
  std::uniform_int_distribution<int> length(0, 24), pick(0, 3), special(0, sizeof(kSpecial) - 2), any(1, 255);
  std::string text;
  for (int n = length(rng); n > 0; --n)
    text += static_cast<char>(pick(rng) ? kSpecial[special(rng)] : any(rng));
  return text;
}

// A buffer of a random small size with guard bytes after it.
struct Guarded {
  static constexpr int kGuard = 8;
  explicit Guarded(int size) : size(size), bytes(static_cast<size_t>(size + kGuard), '\x7e') {}
  char *data() { return bytes.data(); }
  void Check(const char *what, const std::string &input) {
    for (int i = size; i < size + kGuard; ++i)
      ASSERT_EQ(bytes[static_cast<size_t>(i)], '\x7e')
          << what << " wrote past " << size << " on \"" << input << '"';
    if (size > 0) {
      ASSERT_NE(memchr(bytes.data(), 0, static_cast<size_t>(size)), nullptr)
          << what << " on \"" << input << '"';
    }
  }
  int size;
  std::string bytes;
};

TEST(StrToolsRandom, BoundedOutputsStayInsideTheirBuffers) {
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> sizes(0, 12), positions(-30, 30);
  for (int round = 0; round < 3000; ++round) {
    const std::string text = RandomText(rng);
    const std::string other = RandomText(rng);
    const char *in = text.c_str();

    V_atoi64(in);
    V_atof(in);
    Q_stristr(in, other.c_str());
    V_strnistr(in, other.c_str(), positions(rng));
    V_GetFileExtension(in);
    V_UnqualifiedFileName(in);
    Q_IsAbsolutePath(in);

    auto bounded = [&](const char *what, auto &&fn) {
      Guarded out(sizes(rng));
      fn(out.data(), out.size);
      out.Check(what, text);
    };
    bounded("Q_strncpy", [&](char *out, int size) { Q_strncpy(out, in, size); });
    bounded("Q_snprintf", [&](char *out, int size) { Q_snprintf(out, size, "%s", in); });
    bounded("Q_ExtractFilePath", [&](char *out, int size) { Q_ExtractFilePath(in, out, size); });
    bounded("V_ExtractFileExtension", [&](char *out, int size) { V_ExtractFileExtension(in, out, size); });
    bounded("V_StripExtension", [&](char *out, int size) { V_StripExtension(in, out, size); });
    bounded("Q_FileBase", [&](char *out, int size) { Q_FileBase(in, out, size); });
    bounded("V_StrSlice",
            [&](char *out, int size) { V_StrSlice(in, positions(rng), positions(rng), out, size); });
    bounded("V_StrRight", [&](char *out, int size) { V_StrRight(in, positions(rng), out, size); });
    bounded("Q_binarytohex", [&](char *out, int size) {
      Q_binarytohex(reinterpret_cast<const byte *>(in), static_cast<int>(text.size()), out, size);
    });
    {
      Guarded out(sizes(rng));
      Q_hextobinary(in, positions(rng), reinterpret_cast<byte *>(out.data()), out.size);
      for (int i = out.size; i < out.size + Guarded::kGuard; ++i)
        ASSERT_EQ(out.bytes[static_cast<size_t>(i)], '\x7e');
    }

    // In-place editors on a buffer that holds the text exactly.
    auto inPlace = [&](const char *what, auto &&fn) {
      Guarded buf(static_cast<int>(text.size()) + 1 + sizes(rng));
      memcpy(buf.data(), in, text.size() + 1);
      fn(buf.data(), buf.size);
      buf.Check(what, text);
    };
    inPlace("Q_strncat", [&](char *buf, int size) { Q_strncat(buf, other.c_str(), size, positions(rng)); });
    inPlace("V_RemoveDotSlashes", [&](char *buf, int) { V_RemoveDotSlashes(buf); });
    inPlace("V_StripLastDir", [&](char *buf, int size) { V_StripLastDir(buf, size); });
    inPlace("Q_StripFilename", [&](char *buf, int) { Q_StripFilename(buf); });
    inPlace("V_DefaultExtension", [&](char *buf, int size) { V_DefaultExtension(buf, "ext", size); });
    inPlace("V_SetExtension", [&](char *buf, int size) { V_SetExtension(buf, other.c_str(), size); });
    inPlace("Q_strlower", [&](char *buf, int) { Q_strlower(buf); });

    CUtlVector<char *> pieces;
    const char *separators[] = {other.c_str(), ",", "."};
    V_SplitString2(in, separators, 3, pieces);
    for (char *piece : pieces)
      delete[] piece;
  }
}

TEST(StrToolsRandom, WideFormatterSurvivesAnyFormatWithoutConversions) {
  // Formats of any units, with every '%' doubled so that no argument is read.
  std::mt19937 rng(777);
  std::uniform_int_distribution<int> length(0, 30), unit(1, 0xFFFF), sizes(0, 12);
  for (int round = 0; round < 2000; ++round) {
    std::u16string fmt;
    for (int n = length(rng); n > 0; --n) {
      const char16_t c = static_cast<char16_t>(unit(rng) % 4 ? unit(rng) : u'%');
      fmt += c;
      if (c == u'%')
        fmt += u'%';
    }
    std::u16string out(static_cast<size_t>(sizes(rng)) + 4, u'\x7e');
    const int count = static_cast<int>(out.size()) - 4;
    const int len = V_snwprintf(out.data(), count, fmt.c_str());
    ASSERT_LE(len, count);
    for (size_t i = static_cast<size_t>(count); i < out.size(); ++i)
      ASSERT_EQ(out[i], u'\x7e');
  }
}

} // namespace
