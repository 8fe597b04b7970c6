// variant_t: the one typed value an entity input carries (from the event
// queue, the console, scripts, responses), with its conversions between
// field types and its text form; and inputdata_t, the record every input
// handler receives. Main (server) thread only: String() writes one shared
// buffer.
#pragma once

#include "color.h"
#include "datamap.h"
#include "handles/ehandle.h"
#include "mathlib/vector.h"
#include "string_t.h"

class CBaseEntity;

class variant_t {
public:
  variant_t() : m_vec{0, 0, 0}, eVal(), fieldType(FIELD_VOID) {}

  bool Bool() const { return fieldType == FIELD_BOOLEAN ? bVal : false; }
  const char *String() const;
  string_t StringID() const { return fieldType == FIELD_STRING ? iszVal : NULL_STRING; }
  int Int() const { return fieldType == FIELD_INTEGER ? iVal : 0; }
  float Float() const { return fieldType == FIELD_FLOAT ? flVal : 0.0f; }
  const CHandle<CBaseEntity> &Entity() const { return eVal; }
  color32 Color32() const { return rgbaVal; }
  void Vector3D(Vector &vec) const;
  // The three floats of both vector kinds; the zero vector otherwise.
  void GetVector(Vector &vec) const;

  fieldtype_t FieldType() const { return fieldType; }

  void SetBool(bool b) {
    Reset(FIELD_BOOLEAN);
    bVal = b;
  }
  void SetString(string_t str) {
    Reset(FIELD_STRING);
    iszVal = str;
  }
  void SetInt(int val) {
    Reset(FIELD_INTEGER);
    iVal = val;
  }
  void SetFloat(float val) {
    Reset(FIELD_FLOAT);
    flVal = val;
  }
  void SetEntity(CBaseEntity *val);
  void SetVector3D(const Vector &val) {
    Reset(FIELD_VECTOR);
    m_vec[0] = val.x;
    m_vec[1] = val.y;
    m_vec[2] = val.z;
  }
  void SetPositionVector3D(const Vector &val) {
    SetVector3D(val);
    fieldType = FIELD_POSITION_VECTOR;
  }
  void SetColor32(color32 val) {
    Reset(FIELD_COLOR32);
    rgbaVal = val;
  }
  void SetColor32(int r, int g, int b, int a) {
    SetColor32(color32{uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)});
  }

  // Takes the value of a field of the given type; a type that a variant
  // cannot hold leaves it void.
  void Set(fieldtype_t ftype, const void *data);
  // Writes the value into a field of the variant's own type.
  void StoreInField(void *data) const;
  // Converts to another type; false (value unchanged) when there is no rule.
  bool Convert(fieldtype_t newType);

private:
  // The value area zeroed, the handle invalid, the new tag.
  void Reset(fieldtype_t type);

  union {
    bool bVal;
    string_t iszVal;
    int iVal;
    float flVal;
    float m_vec[3];
    color32 rgbaVal;
  };
  CHandle<CBaseEntity> eVal;
  fieldtype_t fieldType;
};

// What an input handler receives: the value is already converted to the
// type the input declares; the output ID is the delivering connection's ID
// stamp, 0 for inputs sent directly.
struct inputdata_t {
  CBaseEntity *pActivator = nullptr;
  CBaseEntity *pCaller = nullptr;
  variant_t value;
  int nOutputID = 0;
};
