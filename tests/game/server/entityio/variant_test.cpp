// variant_t: conversions between types, the text form, and values taken
// from and stored into fields.
#include "entity/baseentity.h"
#include "entityio/variant_t.h"
#include "entitylist/entitylist.h"
#include "strings/gamestringpool.h"

#include "../entity/entity_slots.h"

#include <gtest/gtest.h>

#include <string>

namespace {

variant_t FromString(const char *pText) {
  variant_t value;
  value.SetString(AllocPooledString(pText));
  return value;
}
variant_t FromFloat(float f) {
  variant_t value;
  value.SetFloat(f);
  return value;
}
variant_t FromInt(int i) {
  variant_t value;
  value.SetInt(i);
  return value;
}

struct ConvertCase {
  const char *what;
  variant_t value;
  fieldtype_t to;
  bool ok;
  const char *text; // String() after the conversion
};

TEST(Variant, ConvertsAsTheTableSays) {
  const ConvertCase cases[] = {
      {"float to int truncates", FromFloat(2.7f), FIELD_INTEGER, true, "2"},
      {"negative float truncates toward zero", FromFloat(-2.7f), FIELD_INTEGER, true, "-2"},
      {"float 0 is false", FromFloat(0.0f), FIELD_BOOLEAN, true, "false"},
      {"any other float is true", FromFloat(0.25f), FIELD_BOOLEAN, true, "true"},
      {"text to float", FromString("3.5"), FIELD_FLOAT, true, "3.5"},
      {"bracketed text to vector", FromString("[1 2 3]"), FIELD_VECTOR, true, "[1 2 3]"},
      {"bare text to vector, missing components 0", FromString("4 5"), FIELD_VECTOR, true, "[4 5 0]"},
      {"text to int reads the leading number", FromString("12abc"), FIELD_INTEGER, true, "12"},
      {"text to bool through the integer", FromString("0"), FIELD_BOOLEAN, true, "false"},
      {"text to colour, alpha defaults to 255", FromString("255 0 0"), FIELD_COLOR32, true, "255 0 0 255"},
      {"colour channels keep their low 8 bits", FromString("300 1 2 3"), FIELD_COLOR32, true, "44 1 2 3"},
      {"int to float", FromInt(3), FIELD_FLOAT, true, "3"},
      {"int to bool", FromInt(-1), FIELD_BOOLEAN, true, "true"},
      {"int never becomes text", FromInt(3), FIELD_STRING, false, "3"},
      {"void is no integer", variant_t(), FIELD_INTEGER, false, ""},
      {"void is no colour", variant_t(), FIELD_COLOR32, false, ""},
      {"anything becomes void", FromInt(3), FIELD_VOID, true, ""},
      {"an input of any type takes it unchanged", FromInt(3), FIELD_INPUT, true, "3"},
      {"float to vector has no rule", FromFloat(1.0f), FIELD_VECTOR, false, "1"},
  };
  for (const ConvertCase &c : cases) {
    variant_t value = c.value;
    const fieldtype_t before = value.FieldType();
    EXPECT_EQ(value.Convert(c.to), c.ok) << c.what;
    EXPECT_EQ(value.FieldType(), c.ok && c.to != FIELD_INPUT ? c.to : before) << c.what;
    EXPECT_EQ(std::string(value.String()), c.text) << c.what;
  }
}

TEST(Variant, TextFormOfEachType) {
  variant_t value;
  EXPECT_STREQ(value.String(), "");
  value.SetFloat(1.5f);
  EXPECT_STREQ(value.String(), "1.5");
  value.SetColor32(255, 0, 0, 255);
  EXPECT_STREQ(value.String(), "255 0 0 255");
  value.SetBool(false);
  EXPECT_STREQ(value.String(), "false");
  value.SetPositionVector3D(Vector(1, 2, 3));
  EXPECT_STREQ(value.String(), "No conversion to string");
  value.SetEntity(nullptr);
  EXPECT_STREQ(value.String(), "<<null entity>>");
  value.SetString(NULL_STRING);
  EXPECT_STREQ(value.String(), "");
}

TEST(Variant, TakesAndStoresFieldsOfItsType) {
  variant_t value;
  const short negative = -2;
  value.Set(FIELD_SHORT, &negative);
  EXPECT_EQ(value.FieldType(), FIELD_SHORT);
  EXPECT_STREQ(value.String(), "No conversion to string");

  const int wide = 0x12345;
  value.Set(FIELD_INTEGER, &wide);
  variant_t narrow = value;
  short shortField = 0;
  narrow.Set(FIELD_SHORT, &negative);
  narrow.StoreInField(&shortField);
  EXPECT_EQ(shortField, -2);

  const char character = -3;
  value.Set(FIELD_CHARACTER, &character);
  char charField = 0;
  value.StoreInField(&charField);
  EXPECT_EQ(charField, -3);

  // Types a variant cannot hold leave it void.
  const float time = 4.0f;
  value.Set(FIELD_TIME, &time);
  EXPECT_EQ(value.FieldType(), FIELD_VOID);

  const Vector position(1, 2, 3);
  value.Set(FIELD_POSITION_VECTOR, &position);
  Vector out;
  value.GetVector(out);
  EXPECT_EQ(out, position);
  value.SetInt(1);
  value.GetVector(out);
  EXPECT_EQ(out, vec3_origin);
}

TEST(Variant, EntityValuesFollowTheEntity) {
  EntitySlots slots;
  CTestEntity *pDoor = slots.Networked();
  pDoor->SetName(AllocPooledString("door1"));

  variant_t value = FromString("door1");
  ASSERT_TRUE(value.Convert(FIELD_EHANDLE));
  EXPECT_EQ(value.Entity().Get(), pDoor);
  EXPECT_STREQ(value.String(), "door1");
  ASSERT_TRUE(value.Convert(FIELD_STRING));
  EXPECT_EQ(value.FieldType(), FIELD_STRING);
  EXPECT_STREQ(value.String(), "door1");

  // A name that reaches nobody still converts, to the invalid handle.
  value = FromString("nobody");
  EXPECT_TRUE(value.Convert(FIELD_EHANDLE));
  EXPECT_FALSE(value.Entity().IsValid());
  // A handle whose entity is gone passes to a string unchanged.
  EXPECT_TRUE(value.Convert(FIELD_STRING));
  EXPECT_EQ(value.FieldType(), FIELD_EHANDLE);

  // A class pointer is kept as a handle and stored back as the pointer.
  CBaseEntity *pField = pDoor;
  value.Set(FIELD_CLASSPTR, &pField);
  CBaseEntity *pStored = nullptr;
  value.StoreInField(&pStored);
  EXPECT_EQ(pStored, pDoor);
  bool boolField = false;
  value.SetInt(5);
  value.Convert(FIELD_BOOLEAN);
  value.StoreInField(&boolField);
  EXPECT_TRUE(boolField);
}

} // namespace
