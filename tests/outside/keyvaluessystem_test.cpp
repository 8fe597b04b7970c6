// mstdlib's key-values system: name symbols, condition symbols, node memory
// and the load lock.
#include "mstdlib/ikeyvaluessystem.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(KeyValuesSystem, CaseInsensitiveSymbolsKeepTheFirstSpelling) {
  IKeyValuesSystem *kvs = KeyValuesSystem();
  ASSERT_EQ(kvs, KeyValuesSystem());
  const HKeySymbol first = kvs->GetSymbolForString("KvsTest_MixedCase");
  ASSERT_NE(first, INVALID_KEY_SYMBOL);
  EXPECT_LE(first, 0xFFFFFE);
  EXPECT_EQ(kvs->GetSymbolForString("kvstest_mixedcase"), first);
  EXPECT_EQ(kvs->GetSymbolForString("KVSTEST_MIXEDCASE", false), first);
  EXPECT_STREQ(kvs->GetStringForSymbol(first), "KvsTest_MixedCase");

  EXPECT_EQ(kvs->GetSymbolForString("KvsTest_NeverSeen", false), INVALID_KEY_SYMBOL);
  EXPECT_STREQ(kvs->GetStringForSymbol(INVALID_KEY_SYMBOL), "");
  EXPECT_STREQ(kvs->GetStringForSymbol(0x7FFFFFFF), "");
  // Null reads as the empty name.
  EXPECT_EQ(kvs->GetSymbolForString(nullptr), kvs->GetSymbolForString(""));
}

TEST(KeyValuesSystem, CaseSensitiveSymbolsKeepEachSpelling) {
  IKeyValuesSystem *kvs = KeyValuesSystem();
  HKeySymbol caseless1 = INVALID_KEY_SYMBOL, caseless2 = INVALID_KEY_SYMBOL;
  const HKeySymbol exact1 = kvs->GetSymbolForStringCaseSensitive(caseless1, "KvsTest_Exact");
  const HKeySymbol exact2 = kvs->GetSymbolForStringCaseSensitive(caseless2, "kvstest_EXACT");
  EXPECT_NE(exact1, exact2);
  EXPECT_EQ(caseless1, caseless2);
  EXPECT_STREQ(kvs->GetStringForSymbol(exact1), "KvsTest_Exact");
  EXPECT_STREQ(kvs->GetStringForSymbol(exact2), "kvstest_EXACT");
  EXPECT_STREQ(kvs->GetStringForSymbol(caseless1), "KvsTest_Exact");

  HKeySymbol caseless3 = 0;
  EXPECT_EQ(kvs->GetSymbolForStringCaseSensitive(caseless3, "KvsTest_Absent", false), INVALID_KEY_SYMBOL);
  EXPECT_EQ(caseless3, INVALID_KEY_SYMBOL);
}

// Asking again gives the same pair, for a spelling first met in either kind
// of lookup; a folded name keeps the spelling it was first seen with.
TEST(KeyValuesSystem, CaseSensitivePairsRepeat) {
  IKeyValuesSystem *kvs = KeyValuesSystem();
  const HKeySymbol folded = kvs->GetSymbolForString("KvsTest_Repeat");
  for (const char *pName : {"kvstest_repeat", "KvsTest_Repeat", "KVSTEST_REPEAT", "kvstest_repeat"}) {
    HKeySymbol first = INVALID_KEY_SYMBOL, again = INVALID_KEY_SYMBOL;
    const HKeySymbol exact = kvs->GetSymbolForStringCaseSensitive(first, pName);
    EXPECT_EQ(kvs->GetSymbolForStringCaseSensitive(again, pName), exact) << pName;
    EXPECT_EQ(kvs->GetSymbolForStringCaseSensitive(again, pName, false), exact) << pName;
    EXPECT_EQ(first, folded) << pName;
    EXPECT_EQ(again, folded) << pName;
    EXPECT_STREQ(kvs->GetStringForSymbol(exact), pName);
  }
}

TEST(KeyValuesSystem, SymbolsAreSharedAcrossThreads) {
  // Every thread creates the same names; each name ends with one symbol.
  constexpr int kThreads = 4, kNames = 200;
  std::vector<std::vector<HKeySymbol>> seen(kThreads, std::vector<HKeySymbol>(kNames));
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t, &seen] {
      for (int i = 0; i < kNames; ++i) {
        const std::string name = "KvsThread_" + std::to_string(i);
        seen[t][i] = KeyValuesSystem()->GetSymbolForString(name.c_str());
      }
    });
  for (std::thread &thread : threads)
    thread.join();
  for (int t = 1; t < kThreads; ++t)
    EXPECT_EQ(seen[t], seen[0]);
}

TEST(KeyValuesSystem, ConditionSymbolsIgnoreCaseAndDollar) {
  IKeyValuesSystem *kvs = KeyValuesSystem();
  EXPECT_FALSE(kvs->GetKeyValuesExpressionSymbol("KVSTEST_LOWVIOLENCE"));
  kvs->AddKeyValuesExpressionSymbol("$KvsTest_LowViolence");
  EXPECT_TRUE(kvs->GetKeyValuesExpressionSymbol("KVSTEST_LOWVIOLENCE"));
  EXPECT_TRUE(kvs->GetKeyValuesExpressionSymbol("$kvstest_lowviolence"));
  kvs->RemoveKeyValuesExpressionSymbol("kvstest_lowviolence");
  EXPECT_FALSE(kvs->GetKeyValuesExpressionSymbol("$KVSTEST_LOWVIOLENCE"));
  EXPECT_FALSE(kvs->GetKeyValuesExpressionSymbol(nullptr));
}

TEST(KeyValuesSystem, NodeMemoryAndRecursiveLoadLock) {
  IKeyValuesSystem *kvs = KeyValuesSystem();
  void *mem = kvs->AllocKeyValuesMemory(64);
  ASSERT_NE(mem, nullptr);
  memset(mem, 0xAB, 64);
  kvs->FreeKeyValuesMemory(mem);
  kvs->FreeKeyValuesMemory(kvs->AllocKeyValuesMemory(0));

  // The same thread may take the load lock again (an include inside a load).
  kvs->LockLoad();
  kvs->LockLoad();
  kvs->UnlockLoad();
  kvs->UnlockLoad();
}

// Node and value memory: blocks of every size keep their bytes while in use,
// are 8-byte aligned, and may be freed on another thread than the one that
// took them; freed blocks are handed out again.
TEST(KeyValuesSystem, NodeMemoryOfEverySizeAndAcrossThreads) {
  IKeyValuesSystem *kvs = KeyValuesSystem();
  const int kSizes[] = {0, 1, 8, 15, 16, 17, 63, 64, 65, 127, 128, 129, 1000, 70000};
  std::vector<std::pair<unsigned char *, int>> blocks;
  for (int round = 0; round < 50; ++round)
    for (int size : kSizes) {
      auto *p = static_cast<unsigned char *>(kvs->AllocKeyValuesMemory(size));
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 8, 0u) << size;
      memset(p, round * 31 + size, size_t(size));
      blocks.emplace_back(p, size);
    }
  for (size_t i = 0; i < blocks.size(); ++i) {
    const auto [p, size] = blocks[i];
    const unsigned char want = static_cast<unsigned char>((i / std::size(kSizes)) * 31 + size);
    for (int b = 0; b < size; ++b)
      ASSERT_EQ(p[b], want) << "block " << i << " of " << size << " bytes";
  }
  // Half freed here, half on a thread of their own, which then ends.
  const size_t half = blocks.size() / 2;
  std::thread other([&] {
    for (size_t i = half; i < blocks.size(); ++i)
      kvs->FreeKeyValuesMemory(blocks[i].first);
  });
  for (size_t i = 0; i < half; ++i)
    kvs->FreeKeyValuesMemory(blocks[i].first);
  other.join();
  kvs->FreeKeyValuesMemory(nullptr);

  // A node-sized block freed here is the next one handed out here.
  void *a = kvs->AllocKeyValuesMemory(64);
  kvs->FreeKeyValuesMemory(a);
  EXPECT_EQ(kvs->AllocKeyValuesMemory(64), a);
  kvs->FreeKeyValuesMemory(a);
}

} // namespace
