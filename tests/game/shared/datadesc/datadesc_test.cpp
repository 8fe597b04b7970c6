// Data descriptions: tables chain to their base, sizes follow the
// platform, and the check catches entries that do not fit their class.
#include "datadesc/datadesc.h"

#include "game/warning_recorder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Inner {
  DECLARE_SIMPLE_DATADESC();
  int m_a;
  float m_b[3];
};

struct Outer {
  DECLARE_SIMPLE_DATADESC();
  short m_s;
  Inner m_Inner;
  string_t m_Name;
};

struct Derived : Outer {
  DECLARE_SIMPLE_DATADESC();
  int m_d;
};

} // namespace

BEGIN_SIMPLE_DATADESC(Inner)
DEFINE_FIELD(m_a, FIELD_INTEGER), DEFINE_AUTO_ARRAY(m_b, FIELD_FLOAT),
END_DATADESC()

BEGIN_SIMPLE_DATADESC(Outer)
DEFINE_KEYFIELD(m_s, FIELD_SHORT, "s"), DEFINE_EMBEDDED(m_Inner), DEFINE_KEYFIELD(m_Name, FIELD_STRING, "name"),
END_DATADESC()

// Derived is not standard-layout; offsetof still holds for single,
// non-virtual inheritance.
BEGIN_SIMPLE_DATADESC_(Derived, Outer)
DEFINE_FIELD(m_d, FIELD_INTEGER),
END_DATADESC()

namespace {

TEST(DataDescriptions, TablesChainToTheirBaseAndCountTheirOwnEntries) {
  const datamap_t *pMap = &Derived::m_DataMap;
  EXPECT_STREQ(pMap->dataClassName, "Derived");
  EXPECT_EQ(pMap->dataNumFields, 1);
  ASSERT_EQ(pMap->baseMap, &Outer::m_DataMap);
  EXPECT_EQ(pMap->baseMap->dataNumFields, 3);
  EXPECT_EQ(pMap->baseMap->baseMap, nullptr);
  // The placeholder before the entries is not one of them.
  EXPECT_EQ(pMap->baseMap->dataDesc[-1].fieldType, FIELD_VOID);
  EXPECT_STREQ(pMap->baseMap->dataDesc[0].fieldName, "m_s");

  const typedescription_t &array = Inner::m_DataMap.dataDesc[1];
  EXPECT_EQ(array.fieldSize, 3);
  EXPECT_EQ(array.fieldSizeInBytes, 12);
  const typedescription_t &embedded = Outer::m_DataMap.dataDesc[1];
  EXPECT_EQ(embedded.fieldType, FIELD_EMBEDDED);
  EXPECT_EQ(embedded.td, &Inner::m_DataMap);
  EXPECT_EQ(embedded.fieldSizeInBytes, int(sizeof(Inner)));
  EXPECT_EQ(Outer::m_DataMap.dataDesc[2].fieldSizeInBytes, int(sizeof(void *))) << "a pooled string is a pointer";
}

TEST(DataDescriptions, FieldSizesArePerPlatform) {
  struct Case {
    fieldtype_t type;
    int size;
  } cases[] = {
      {FIELD_STRING, int(sizeof(string_t))}, {FIELD_CLASSPTR, int(sizeof(void *))},
      {FIELD_EDICT, int(sizeof(void *))},    {FIELD_INPUT, int(sizeof(inputfunc_t))},
      {FIELD_FUNCTION, 2 * int(sizeof(void *))}, {FIELD_MODELNAME, int(sizeof(void *))},
      {FIELD_EHANDLE, 4}, {FIELD_BOOLEAN, 1}, {FIELD_VECTOR, 12}, {FIELD_VMATRIX, 64},
      {FIELD_MATRIX3X4_WORLDSPACE, 48}, {FIELD_INTERVAL, 8}, {FIELD_EMBEDDED, 0}, {FIELD_CUSTOM, 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(FieldTypeSize(c.type), c.size) << c.type;
  EXPECT_EQ(FieldTypeSize(30), 16);
  EXPECT_EQ(FieldTypeSize(31), 0);
  EXPECT_EQ(FieldTypeSize(-1), 0);
}

TEST(DataDescriptions, EveryTableOfTheLibraryPassesItsCheck) {
  CGameWarningRecorder warnings;
  EXPECT_EQ(DataMap_CheckAll(), 0) << warnings.text;
  EXPECT_TRUE(Outer::m_DataMap.chains_validated);
}

// A table built by hand, as a mistaken macro or offset would leave it.
struct Small {
  int m_a;
  short m_s;
  short m_t;
};

TEST(DataDescriptions, CheckCatchesEntriesThatDoNotFitTheirClass) {
  struct Case {
    typedescription_t entry;
    const char *message;
  } cases[] = {
      {{FIELD_INTEGER, "m_ghost", int(sizeof(Small)), 1, FTYPEDESC_SAVE, nullptr, nullptr, nullptr, nullptr, 4},
       "Small::m_ghost: offset 8 (4 bytes) lies outside the class (8 bytes)"},
      // A member near the end described with a wider type runs past it.
      {{FIELD_INTEGER, "m_t", int(offsetof(Small, m_t)), 1, FTYPEDESC_SAVE, nullptr, nullptr, nullptr, nullptr, 4},
       "Small::m_t: offset 6 (4 bytes) lies outside the class"},
      {{FIELD_INTEGER, "m_neg", -4, 1, FTYPEDESC_SAVE, nullptr, nullptr, nullptr, nullptr, 4}, "m_neg: offset -4"},
      {{FIELD_INTEGER, "m_s", int(offsetof(Small, m_s)), 1, FTYPEDESC_SAVE, nullptr, nullptr, nullptr, nullptr, 2},
       "WARNING! Field m_s is using the wrong FIELD_ type!"},
      {{FIELD_EMBEDDED, "m_a", 0, 1, FTYPEDESC_SAVE, nullptr, nullptr, nullptr, nullptr, 4},
       "Small::m_a: embedded field without its description"},
      {{FIELD_CUSTOM, "m_a", 0, 1, FTYPEDESC_SAVE, nullptr, nullptr, nullptr, nullptr, 0},
       "Small::m_a: custom field without save operations"},
      {{FIELD_INTEGER, "m_a", 0, 1, FTYPEDESC_SAVE | FTYPEDESC_KEY, nullptr, nullptr, nullptr, nullptr, 4},
       "key, input or output without a name"},
      {{FIELD_VOID, "InputNothing", 0, 1, FTYPEDESC_INPUT, "Nothing", nullptr, nullptr, nullptr, 0},
       "Small::InputNothing: input without its function"},
  };
  for (Case &c : cases) {
    typedescription_t entries[] = {{FIELD_VOID, nullptr, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, 0}, c.entry};
    datamap_t map = {entries + 1, 1, "Small", nullptr, false, false, 0, int(sizeof(Small))};
    CGameWarningRecorder warnings;
    EXPECT_FALSE(DataMap_Check(&map)) << c.message;
    EXPECT_NE(warnings.text.find(c.message), std::string::npos) << warnings.text;
    EXPECT_FALSE(map.chains_validated);

    // The fault is found through a chain that names the map as its base,
    // and through an embedding.
    datamap_t derived = {entries, 0, "SmallDerived", &map, false, false, 0, int(sizeof(Small))};
    EXPECT_FALSE(DataMap_Check(&derived));
    typedescription_t holder[] = {{FIELD_VOID, nullptr, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, 0},
                                  {FIELD_EMBEDDED, "m_Small", 0, 1, FTYPEDESC_SAVE, nullptr, nullptr, nullptr, &map,
                                   int(sizeof(Small))}};
    datamap_t holderMap = {holder + 1, 1, "Holder", nullptr, false, false, 0, int(sizeof(Small))};
    EXPECT_FALSE(DataMap_Check(&holderMap));
  }
}

TEST(DataDescriptions, EntryFlagValues) {
  EXPECT_EQ(FTYPEDESC_GLOBAL, 0x1);
  EXPECT_EQ(FTYPEDESC_SAVE, 0x2);
  EXPECT_EQ(FTYPEDESC_KEY, 0x4);
  EXPECT_EQ(FTYPEDESC_INPUT, 0x8);
  EXPECT_EQ(FTYPEDESC_OUTPUT, 0x10);
  EXPECT_EQ(FTYPEDESC_FUNCTIONTABLE, 0x20);
  EXPECT_EQ(FTYPEDESC_PTR, 0x40);
  EXPECT_EQ(FIELD_MODELINDEX, 26);
  EXPECT_EQ(FIELD_TYPECOUNT, 31);
}

} // namespace
