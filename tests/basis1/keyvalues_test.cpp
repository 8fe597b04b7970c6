// KeyValues nodes: names, lookup by path, typed values and their
// conversions, building, copying and deleting.
#include "keyvalues_test_util.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Frees a tree at the end of a test.
TEST(KeyValues, NamesKeepTheirCaseAndShareACaselessSymbol) {
  KeyValuesPtr kv(new KeyValues("Root"));
  EXPECT_STREQ(kv->GetName(), "Root");
  KeyValuesPtr other(new KeyValues("ROOT"));
  EXPECT_STREQ(other->GetName(), "ROOT");
  EXPECT_EQ(kv->GetNameSymbol(), other->GetNameSymbol());
  kv->SetName("renamed");
  EXPECT_STREQ(kv->GetName(), "renamed");
  KeyValuesPtr unnamed(new KeyValues(nullptr));
  EXPECT_STREQ(unnamed->GetName(), "");
}

TEST(KeyValues, FindKeyByPathCreatesAndFinds) {
  KeyValuesPtr kv(new KeyValues("root"));
  KeyValues *c = kv->FindKey("a/b/c", true);
  ASSERT_NE(c, nullptr);
  EXPECT_STREQ(c->GetName(), "c");
  EXPECT_EQ(kv->FindKey("a/b/c"), c);
  EXPECT_EQ(kv->FindKey("A/B/C"), c); // names match without regard to case
  EXPECT_EQ(kv->FindKey("a")->FindKey("b")->FindKey("c"), c);
  EXPECT_EQ(kv->FindKey("a/x/c"), nullptr);
  EXPECT_EQ(kv->FindKey("a/b/"), kv->FindKey("a/b")); // an empty rest is the key itself
  EXPECT_EQ(kv->FindKey(""), kv.get());
  EXPECT_EQ(kv->FindKey(nullptr), kv.get());
  EXPECT_EQ(kv->FindKey("never_a_symbol_anywhere_kv"), nullptr);
  // By symbol, only the direct children.
  EXPECT_EQ(kv->FindKey(c->GetNameSymbol()), nullptr);
  EXPECT_EQ(kv->FindKey("a")->FindKey("b")->FindKey(c->GetNameSymbol()), c);
}

TEST(KeyValues, LongComponentsAndLongPathsWork) {
  KeyValuesPtr kv(new KeyValues("root"));
  const std::string longName(300, 'n');
  kv->SetInt(longName.c_str(), 7);
  EXPECT_EQ(kv->GetInt(longName.c_str()), 7);
  // A deep path is walked one component at a time, without recursion.
  std::string path;
  for (int i = 0; i < 2000; ++i)
    path += "d/";
  path += "leaf";
  kv->SetString(path.c_str(), "deep");
  EXPECT_STREQ(kv->GetString(path.c_str()), "deep");
}

TEST(KeyValues, ChainedKeysAnswerMissingNames) {
  KeyValuesPtr defaults(new KeyValues("defaults", "size", 10, "colour", 3));
  KeyValuesPtr kv(new KeyValues("settings", "size", 20));
  kv->ChainKeyValue(defaults.get());
  EXPECT_EQ(kv->GetInt("size"), 20);
  EXPECT_EQ(kv->GetInt("colour"), 3);
  EXPECT_EQ(kv->GetInt("missing", -1), -1);
  // A chain that loops back ends.
  defaults->ChainKeyValue(kv.get());
  EXPECT_EQ(kv->FindKey("nowhere_in_the_chain"), nullptr);
  defaults->ChainKeyValue(nullptr);
}

TEST(KeyValues, ConstructorsSetTheirKeys) {
  KeyValuesPtr a(new KeyValues("a", "k", "v"));
  EXPECT_STREQ(a->GetString("k"), "v");
  KeyValuesPtr b(new KeyValues("b", "k", u"wide"));
  EXPECT_EQ(std::u16string(b->GetWString("k")), u"wide");
  KeyValuesPtr c(new KeyValues("c", "k", 5));
  EXPECT_EQ(c->GetInt("k"), 5);
  KeyValuesPtr d(new KeyValues("d", "k1", "v1", "k2", "v2"));
  EXPECT_EQ(ChildNames(d.get()), (std::vector<std::string>{"k1", "k2"}));
  KeyValuesPtr e(new KeyValues("e", "k1", 1, "k2", 2));
  EXPECT_EQ(e->GetInt("k2"), 2);
}

TEST(KeyValues, GetStringConvertsTheKeyInPlace) {
  KeyValuesPtr kv(new KeyValues("root"));
  kv->SetInt("x", 5);
  EXPECT_EQ(kv->GetDataType("x"), KeyValues::TYPE_INT);
  EXPECT_STREQ(kv->GetString("x"), "5");
  EXPECT_EQ(kv->GetDataType("x"), KeyValues::TYPE_STRING);

  kv->SetFloat("f", 1.5f);
  EXPECT_STREQ(kv->GetString("f"), "1.500000");
  kv->SetUint64("u", 0xFFFFFFFFFFFFFFFFull);
  EXPECT_STREQ(kv->GetString("u"), "-1"); // printed with "%lld"
  kv->SetWString("w", u"caf\u00E9");
  EXPECT_STREQ(kv->GetString("w"), "caf\xC3\xA9");
  EXPECT_EQ(kv->GetDataType("w"), KeyValues::TYPE_STRING);

  // Blocks and colours give the default and stay as they are.
  kv->SetColor("c", Color(1, 2, 3, 4));
  EXPECT_STREQ(kv->GetString("c", "dflt"), "dflt");
  EXPECT_EQ(kv->GetDataType("c"), KeyValues::TYPE_COLOR);
  kv->FindKey("block/child", true);
  EXPECT_STREQ(kv->GetString("block", "dflt"), "dflt");
  EXPECT_STREQ(kv->GetString("missing", "dflt"), "dflt");

  // A wide string that is not valid UTF-16 keeps its value.
  const char16_t lone[] = {0xD800, 0};
  kv->SetWString("bad", lone);
  EXPECT_STREQ(kv->GetString("bad", "dflt"), "dflt");
  EXPECT_EQ(kv->GetDataType("bad"), KeyValues::TYPE_WSTRING);
}

TEST(KeyValues, GetWStringConvertsTheKeyInPlace) {
  KeyValuesPtr kv(new KeyValues("root"));
  kv->SetString("s", "caf\xC3\xA9");
  EXPECT_EQ(std::u16string(kv->GetWString("s")), u"caf\u00E9");
  EXPECT_EQ(kv->GetDataType("s"), KeyValues::TYPE_WSTRING);
  kv->SetInt("i", -42);
  EXPECT_EQ(std::u16string(kv->GetWString("i")), u"-42");
  kv->SetFloat("f", 0.25f);
  EXPECT_EQ(std::u16string(kv->GetWString("f")), u"0.250000");
  kv->SetUint64("u", 12345678901234ull);
  EXPECT_EQ(std::u16string(kv->GetWString("u")), u"12345678901234");
  kv->SetString("bad", "\xFF");
  EXPECT_EQ(std::u16string(kv->GetWString("bad", u"dflt")), u"dflt");
  EXPECT_EQ(kv->GetDataType("bad"), KeyValues::TYPE_STRING);
}

TEST(KeyValues, NumericGettersFollowTheConversionTable) {
  KeyValuesPtr kv(new KeyValues("root"));
  kv->SetString("s", "  -12.75xyz");
  kv->SetWString("w", u"34.5");
  kv->SetInt("i", -7);
  kv->SetFloat("f", -3.9f);
  kv->SetFloat("huge", 1e30f);
  kv->SetUint64("u", 0x8000000000000001ull);
  int dummy;
  kv->SetPtr("p", &dummy);
  kv->SetColor("c", Color(1, 0, 0, 0));
  kv->FindKey("none", true);

  struct Row {
    const char *key;
    int asInt;
    uint64 asUint64;
    float asFloat;
  };
  const Row rows[] = {
      {"s", -12, uint64(-12ll), -12.75f},
      {"w", 34, 34, 34.5f},
      {"i", -7, uint64(-7ll), -7.0f},
      {"f", -3, uint64(-3ll), -3.9f},
      {"huge", 0x7FFFFFFF, 0x7FFFFFFF, 1e30f}, // saturates instead of undefined behaviour
      {"u", 0, 0x8000000000000001ull, float(0x8000000000000001ull)},
      {"c", 1, 1, 0.0f},
      {"none", 0, 0, 0.0f},
      {"missing", 99, 99, 99.0f},
  };
  for (const Row &row : rows) {
    EXPECT_EQ(kv->GetInt(row.key, 99), row.asInt) << row.key;
    EXPECT_EQ(kv->GetUint64(row.key, 99), row.asUint64) << row.key;
    EXPECT_FLOAT_EQ(kv->GetFloat(row.key, 99.0f), row.asFloat) << row.key;
  }
  EXPECT_FLOAT_EQ(kv->GetFloat("p"), 0.0f); // a pointer has no float
  EXPECT_EQ(kv->GetPtr("p"), &dummy);
  EXPECT_EQ(kv->GetPtr("i", &dummy), nullptr);
  EXPECT_EQ(kv->GetPtr("missing", &dummy), &dummy);
  kv->SetString("nan", "junk");
  EXPECT_EQ(kv->GetUint64("nan", 5), 0u); // a failed scan is 0
}

TEST(KeyValues, GetColorFromEachType) {
  KeyValuesPtr kv(new KeyValues("root"));
  const Color dflt(9, 8, 7, 6);
  kv->SetString("s", "255 128 0 64");
  EXPECT_EQ(kv->GetColor("s", dflt), Color(255, 128, 0, 64));
  kv->SetString("short", "1 2");
  EXPECT_EQ(kv->GetColor("short", dflt), Color(1, 2, 7, 6));
  kv->SetInt("i", 300);
  EXPECT_EQ(kv->GetColor("i", dflt), Color(300 & 0xFF, 8, 7, 6));
  kv->SetFloat("f", 12.9f);
  EXPECT_EQ(kv->GetColor("f", dflt), Color(12, 8, 7, 6));
  kv->SetColor("c", Color(1, 2, 3, 4));
  EXPECT_EQ(kv->GetColor("c", dflt), Color(1, 2, 3, 4));
  kv->SetUint64("u", 5);
  EXPECT_EQ(kv->GetColor("u", dflt), dflt);
  EXPECT_EQ(kv->GetColor("missing", dflt), dflt);
}

TEST(KeyValues, SetStringFromItsOwnValue) {
  KeyValuesPtr kv(new KeyValues("root", "k", "some text"));
  kv->SetString("k", kv->GetString("k")); // the old value is freed after the copy
  EXPECT_STREQ(kv->GetString("k"), "some text");
  kv->SetString("k", nullptr);
  EXPECT_STREQ(kv->GetString("k", "dflt"), "");
  EXPECT_EQ(kv->GetDataType("k"), KeyValues::TYPE_STRING);
}

TEST(KeyValues, TraversalByKind) {
  KeyValuesPtr kv(new KeyValues("root"));
  kv->SetInt("v1", 1);
  kv->FindKey("block1", true)->SetInt("inner", 1);
  kv->FindKey("empty", true);
  kv->SetString("v2", "x");
  std::vector<std::string> blocks, values;
  for (KeyValues *k = kv->GetFirstTrueSubKey(); k; k = k->GetNextTrueSubKey())
    blocks.push_back(k->GetName());
  for (KeyValues *k = kv->GetFirstValue(); k; k = k->GetNextValue())
    values.push_back(k->GetName());
  EXPECT_EQ(blocks, (std::vector<std::string>{"block1", "empty"}));
  EXPECT_EQ(values, (std::vector<std::string>{"v1", "v2"}));
  EXPECT_TRUE(kv->IsEmpty("empty"));
  EXPECT_TRUE(kv->IsEmpty("missing"));
  EXPECT_FALSE(kv->IsEmpty("block1"));
  EXPECT_FALSE(kv->IsEmpty("v1"));
  EXPECT_EQ(kv->GetDataType("missing"), KeyValues::TYPE_NONE);
}

TEST(KeyValues, BuildingKeys) {
  KeyValuesPtr kv(new KeyValues("root"));
  kv->UsesEscapeSequences(true);
  kv->CreateKey("1");
  kv->CreateKey("7");
  kv->CreateKey("x");
  KeyValues *eight = kv->CreateNewKey();
  EXPECT_STREQ(eight->GetName(), "8");
  KeyValuesPtr none(new KeyValues("none"));
  EXPECT_STREQ(none->CreateNewKey()->GetName(), "1");

  KeyValues *seven = kv->FindKey("7");
  kv->RemoveSubKey(seven);
  EXPECT_EQ(seven->GetNextKey(), nullptr);
  EXPECT_EQ(ChildNames(kv.get()), (std::vector<std::string>{"1", "x", "8"}));
  seven->deleteThis();
  KeyValues *one = kv->FindKey("1");
  kv->RemoveSubKey(one); // the first child
  kv->AddSubKey(one);
  EXPECT_EQ(ChildNames(kv.get()), (std::vector<std::string>{"x", "8", "1"}));
}

TEST(KeyValues, CopiesAreDeepAndIndependent) {
  KeyValuesPtr kv(new KeyValues("root"));
  kv->SetString("s", "text");
  kv->SetWString("w", u"wide");
  kv->SetUint64("u", 77);
  kv->SetColor("c", Color(1, 2, 3, 4));
  kv->SetInt("block/inner", 5);
  kv->SetFloat("block/f", 2.5f);

  KeyValuesPtr copy(kv->MakeCopy());
  EXPECT_STREQ(copy->GetName(), "root");
  EXPECT_EQ(ChildNames(copy.get()), ChildNames(kv.get()));
  kv->SetString("s", "changed");
  kv->SetInt("block/inner", 6);
  EXPECT_STREQ(copy->GetString("s"), "text");
  EXPECT_EQ(std::u16string(copy->GetWString("w")), u"wide");
  EXPECT_EQ(copy->GetUint64("u"), 77u);
  EXPECT_EQ(copy->GetColor("c"), Color(1, 2, 3, 4));
  EXPECT_EQ(copy->GetInt("block/inner"), 5);
  EXPECT_FLOAT_EQ(copy->GetFloat("block/f"), 2.5f);

  // CopySubkeys replaces the target's children and frees the old ones.
  KeyValuesPtr target(new KeyValues("target", "old", "value"));
  kv->FindKey("block")->CopySubkeys(target.get());
  EXPECT_EQ(ChildNames(target.get()), (std::vector<std::string>{"inner", "f"}));

  kv->Clear();
  EXPECT_EQ(kv->GetFirstSubKey(), nullptr);
  EXPECT_EQ(kv->GetDataType(), KeyValues::TYPE_NONE);
}

TEST(KeyValues, DeleteThisFreesFollowingSiblingsAndDeepTrees) {
  KeyValues *first = new KeyValues("first");
  KeyValues *second = new KeyValues("second");
  first->SetNextKey(second);
  second->SetNextKey(new KeyValues("third"));
  first->deleteThis(); // the siblings go too; the leak checker watches

  // A very deep tree is freed without recursion.
  KeyValues *root = new KeyValues("root");
  KeyValues *at = root;
  for (int i = 0; i < 100000; ++i)
    at = at->CreateKey("d");
  root->deleteThis();

  // So is one where every level has a sibling still to come after its
  // subtree, deeper than those can be held aside.
  root = new KeyValues("root");
  at = root;
  for (int i = 0; i < 1000; ++i) {
    KeyValues *deeper = at->CreateKey("d");
    at->CreateKey("s")->SetInt("leaf", i);
    at = deeper;
  }
  root->deleteThis();

  // A sibling list that returns to its start ends there.
  KeyValues *a = new KeyValues("a");
  KeyValues *b = new KeyValues("b");
  a->SetNextKey(b);
  b->SetNextKey(a);
  a->deleteThis();
}

TEST(KeyValues, ResolutionKeysReplaceTheirBase) {
  KeyValuesPtr kv(new KeyValues("root"));
  kv->SetInt("wide", 1);
  kv->SetInt("wide_hd", 2);
  kv->SetInt("tall_HD", 3);
  kv->SetInt("panel/x", 1);
  kv->SetInt("panel/x_hd", 2);
  EXPECT_TRUE(kv->ProcessResolutionKeys("_hd"));
  EXPECT_EQ(ChildNames(kv.get()), (std::vector<std::string>{"wide", "tall", "panel"}));
  EXPECT_EQ(kv->GetInt("wide"), 2);
  EXPECT_EQ(kv->GetInt("tall"), 3);
  EXPECT_EQ(kv->GetInt("panel/x"), 2);
  EXPECT_FALSE(kv->ProcessResolutionKeys(nullptr));
  EXPECT_FALSE(kv->ProcessResolutionKeys(""));
  EXPECT_FALSE(kv->FindKey("wide")->ProcessResolutionKeys("_hd"));
}

} // namespace
