// Symbol tables: case rules, lookups of absent text, long strings and pool
// boundaries, many strings, and the global table from several threads.
#include "basis1/utlsymbol.h"

#include "basis0/threadtools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(UtlSymbolTableTest, CaseRuleDecidesWhatIsTheSameString) {
  CUtlSymbolTable exact(0, 16, false);
  CUtlSymbolTable caseless(0, 16, true);
  const CUtlSymbol e1 = exact.AddString("Name"), e2 = exact.AddString("NAME");
  const CUtlSymbol c1 = caseless.AddString("Name"), c2 = caseless.AddString("NAME");
  EXPECT_NE(e1, e2);
  EXPECT_EQ(exact.GetNumStrings(), 2);
  EXPECT_EQ(c1, c2);
  EXPECT_EQ(caseless.GetNumStrings(), 1);
  EXPECT_STREQ(caseless.String(c2), "Name"); // the first spelling is kept
  EXPECT_EQ(caseless.Find("nAmE"), c1);
  EXPECT_FALSE(exact.Find("nAmE").IsValid());
}

TEST(UtlSymbolTableTest, AbsentAndNullTextGiveTheInvalidSymbol) {
  CUtlSymbolTable table;
  EXPECT_EQ(UtlSymId_t(table.Find("missing")), UTL_INVAL_SYMBOL);
  EXPECT_FALSE(table.AddString(nullptr).IsValid());
  EXPECT_FALSE(table.Find(nullptr).IsValid());
  EXPECT_STREQ(table.String(CUtlSymbol()), "");
  EXPECT_STREQ(table.String(CUtlSymbol(UtlSymId_t(123))), ""); // never issued
  const CUtlSymbol empty = table.AddString("");
  EXPECT_TRUE(empty.IsValid());
  EXPECT_STREQ(table.String(empty), "");
}

TEST(UtlSymbolTableTest, LongStringsAroundThePoolSizeRoundTrip) {
  CUtlSymbolTable table;
  std::vector<std::string> texts;
  std::vector<CUtlSymbol> symbols;
  // 2032 and 2033 characters are the longest entries a fresh pool takes
  // (2036 bytes); the longer ones need pools of their own size.
  for (int length : {1, 2031, 2032, 2033, 2034, 5000, 3, 70000, 4}) {
    texts.push_back(std::string(size_t(length), char('a' + length % 26)));
    symbols.push_back(table.AddString(texts.back().c_str()));
  }
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(std::string(table.String(symbols[i])), texts[i]);
    EXPECT_EQ(table.Find(texts[i].c_str()), symbols[i]);
  }
}

TEST(UtlSymbolTableTest, ManyStringsStayDistinctUntilRemoveAll) {
  CUtlSymbolTable table;
  constexpr int kCount = 5000;
  std::vector<CUtlSymbol> symbols;
  for (int i = 0; i < kCount; ++i)
    symbols.push_back(table.AddString(("sym" + std::to_string(i)).c_str()));
  EXPECT_EQ(table.GetNumStrings(), kCount);
  for (int i = 0; i < kCount; ++i) {
    const std::string text = "sym" + std::to_string(i);
    ASSERT_STREQ(table.String(symbols[i]), text.c_str());
    ASSERT_EQ(table.AddString(text.c_str()), symbols[i]);
  }
  table.RemoveAll();
  EXPECT_EQ(table.GetNumStrings(), 0);
  EXPECT_FALSE(table.Find("sym1").IsValid());
  EXPECT_STREQ(table.String(table.AddString("again")), "again");
}

TEST(UtlSymbolTest, GlobalSymbolsCompareByTextAndId) {
  const CUtlSymbol a("UtlSymbolTest.alpha");
  const CUtlSymbol b("UtlSymbolTest.alpha");
  const CUtlSymbol c("UtlSymbolTest.ALPHA"); // the global table is case-sensitive
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_TRUE(a == "UtlSymbolTest.alpha");
  EXPECT_FALSE(a == "UtlSymbolTest.ALPHA");
  EXPECT_STREQ(c.String(), "UtlSymbolTest.ALPHA");
  const CUtlSymbol none;
  EXPECT_STREQ(none.String(), "");
  EXPECT_TRUE(none == nullptr);
  EXPECT_FALSE(CUtlSymbol(static_cast<const char *>(nullptr)).IsValid());
}

struct InternJob {
  int first;
  std::vector<UtlSymId_t> ids;
};

unsigned InternNames(void *param) {
  InternJob *job = static_cast<InternJob *>(param);
  // Every thread interns the same names, starting at a different place.
  for (int i = 0; i < 400; ++i) {
    const int n = (job->first + i) % 400;
    const CUtlSymbol sym(("UtlSymbolTest.mt" + std::to_string(n)).c_str());
    job->ids[size_t(n)] = sym;
    if (sym != ("UtlSymbolTest.mt" + std::to_string(n)).c_str())
      return 1;
  }
  return 0;
}

TEST(UtlSymbolTest, ThreadsInterningTheSameNamesAgreeOnSymbols) {
  constexpr int kThreads = 4;
  InternJob jobs[kThreads];
  ThreadHandle_t threads[kThreads];
  for (int t = 0; t < kThreads; ++t) {
    jobs[t].first = t * 97;
    jobs[t].ids.assign(400, UTL_INVAL_SYMBOL);
    threads[t] = CreateSimpleThread(InternNames, &jobs[t]);
    ASSERT_NE(threads[t], nullptr);
  }
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_TRUE(ThreadJoin(threads[t]));
    unsigned code = 1;
    EXPECT_TRUE(ThreadGetExitCode(threads[t], &code));
    EXPECT_EQ(code, 0u);
    ReleaseThreadHandle(threads[t]);
  }
  for (int t = 1; t < kThreads; ++t)
    EXPECT_EQ(jobs[t].ids, jobs[0].ids);
  for (int n = 0; n < 400; ++n)
    EXPECT_EQ(UtlSymId_t(CUtlSymbol(("UtlSymbolTest.mt" + std::to_string(n)).c_str())),
              jobs[0].ids[size_t(n)]);
}

} // namespace
