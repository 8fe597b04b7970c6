// variant_t: taking values from fields and storing them back, conversion
// between types and the text form.
#include "entityio/variant_t.h"

#include "entity/baseentity.h"
#include "entitylist/entitylist.h"
#include "strings/gamestringpool.h"

#include "basis1/strtools.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

void variant_t::Reset(fieldtype_t type) {
  m_vec[0] = m_vec[1] = m_vec[2] = 0.0f;
  eVal.Term();
  fieldType = type;
}

void variant_t::SetEntity(CBaseEntity *val) {
  Reset(FIELD_EHANDLE);
  eVal = val;
}

void variant_t::Vector3D(Vector &vec) const {
  if (fieldType == FIELD_VECTOR || fieldType == FIELD_POSITION_VECTOR)
    vec.Init(m_vec[0], m_vec[1], m_vec[2]);
  else
    vec.Init();
}

void variant_t::GetVector(Vector &vec) const { Vector3D(vec); }

void variant_t::Set(fieldtype_t ftype, const void *data) {
  const fieldtype_t keep = ftype;
  switch (ftype) {
  case FIELD_BOOLEAN:
    Reset(keep);
    bVal = *static_cast<const bool *>(data);
    return;
  case FIELD_CHARACTER:
    Reset(keep);
    iVal = *static_cast<const signed char *>(data);
    return;
  case FIELD_SHORT:
    Reset(keep);
    iVal = *static_cast<const short *>(data);
    return;
  case FIELD_INTEGER:
    Reset(keep);
    memcpy(&iVal, data, sizeof(int));
    return;
  case FIELD_STRING:
    Reset(keep);
    memcpy(&iszVal, data, sizeof(string_t));
    return;
  case FIELD_FLOAT:
    Reset(keep);
    memcpy(&flVal, data, sizeof(float));
    return;
  case FIELD_COLOR32:
    Reset(keep);
    memcpy(&rgbaVal, data, sizeof(color32));
    return;
  case FIELD_VECTOR:
  case FIELD_POSITION_VECTOR:
    Reset(keep);
    memcpy(m_vec, data, sizeof(m_vec));
    return;
  case FIELD_EHANDLE:
    Reset(keep);
    static_cast<CBaseHandle &>(eVal) = *static_cast<const CBaseHandle *>(data);
    return;
  case FIELD_CLASSPTR:
    Reset(keep);
    eVal = *static_cast<CBaseEntity *const *>(data);
    return;
  default:
    Reset(FIELD_VOID);
    return;
  }
}

void variant_t::StoreInField(void *data) const {
  switch (fieldType) {
  case FIELD_FLOAT:
    memcpy(data, &flVal, sizeof(float));
    break;
  case FIELD_STRING:
    memcpy(data, &iszVal, sizeof(string_t));
    break;
  case FIELD_VECTOR:
  case FIELD_POSITION_VECTOR:
    memcpy(data, m_vec, sizeof(m_vec));
    break;
  case FIELD_INTEGER:
    memcpy(data, &iVal, sizeof(int));
    break;
  case FIELD_BOOLEAN:
    *static_cast<bool *>(data) = bVal != 0;
    break;
  case FIELD_SHORT:
    *static_cast<short *>(data) = short(iVal & 0xFFFF);
    break;
  case FIELD_CHARACTER:
    *static_cast<char *>(data) = char(iVal & 0xFF);
    break;
  case FIELD_COLOR32:
    memcpy(data, &rgbaVal, sizeof(color32));
    break;
  case FIELD_EHANDLE:
    *static_cast<CBaseHandle *>(data) = eVal;
    break;
  case FIELD_CLASSPTR:
    *static_cast<CBaseEntity **>(data) = eVal.Get();
    break;
  default:
    break;
  }
}

namespace {

// Reads up to three floats as "[x y z]", else as "x y z"; missing ones are 0.
void ParseVectorText(const char *pText, float out[3]) {
  out[0] = out[1] = out[2] = 0.0f;
  if (sscanf(pText, "[%f %f %f]", &out[0], &out[1], &out[2]) == 0)
    sscanf(pText, "%f %f %f", &out[0], &out[1], &out[2]);
}

} // namespace

bool variant_t::Convert(fieldtype_t newType) {
  if (newType == fieldType)
    return true;
  if (newType == FIELD_VOID) {
    Reset(FIELD_VOID);
    return true;
  }
  if (newType == FIELD_INPUT)
    return true;

  switch (fieldType) {
  case FIELD_FLOAT:
    if (newType == FIELD_INTEGER) {
      SetInt(int(flVal));
      return true;
    }
    if (newType == FIELD_BOOLEAN) {
      SetBool(flVal != 0.0f);
      return true;
    }
    return false;
  case FIELD_INTEGER:
    if (newType == FIELD_FLOAT) {
      SetFloat(float(iVal));
      return true;
    }
    if (newType == FIELD_BOOLEAN) {
      SetBool(iVal != 0);
      return true;
    }
    return false;
  case FIELD_STRING: {
    const char *pText = STRING(iszVal);
    switch (newType) {
    case FIELD_FLOAT:
      SetFloat(float(atof(pText)));
      return true;
    case FIELD_INTEGER:
      SetInt(atoi(pText));
      return true;
    case FIELD_BOOLEAN:
      SetBool(atoi(pText) != 0);
      return true;
    case FIELD_VECTOR: {
      float v[3];
      ParseVectorText(pText, v);
      SetVector3D(Vector(v[0], v[1], v[2]));
      return true;
    }
    case FIELD_COLOR32: {
      int r = 0, g = 0, b = 0, a = 255;
      sscanf(pText, "%d %d %d %d", &r, &g, &b, &a);
      SetColor32(r & 0xFF, g & 0xFF, b & 0xFF, a & 0xFF);
      return true;
    }
    case FIELD_EHANDLE:
      // The name may reach no entity: the handle is then invalid.
      SetEntity(gEntList.FindEntityByName(nullptr, pText));
      return true;
    default:
      return false;
    }
  }
  case FIELD_EHANDLE:
    if (newType == FIELD_STRING) {
      // A handle that names no entity is left as it is.
      if (CBaseEntity *pEntity = eVal.Get())
        SetString(pEntity->GetEntityName());
      return true;
    }
    return false;
  default:
    return false;
  }
}

const char *variant_t::String() const {
  if (fieldType == FIELD_STRING)
    return STRING(iszVal);
  static char s_szConverted[512];
  switch (fieldType) {
  case FIELD_VOID:
    s_szConverted[0] = '\0';
    break;
  case FIELD_FLOAT:
    snprintf(s_szConverted, sizeof(s_szConverted), "%g", double(flVal));
    break;
  case FIELD_VECTOR:
    snprintf(s_szConverted, sizeof(s_szConverted), "[%g %g %g]", double(m_vec[0]), double(m_vec[1]),
             double(m_vec[2]));
    break;
  case FIELD_INTEGER:
    snprintf(s_szConverted, sizeof(s_szConverted), "%i", iVal);
    break;
  case FIELD_BOOLEAN:
    Q_strncpy(s_szConverted, bVal ? "true" : "false", sizeof(s_szConverted));
    break;
  case FIELD_COLOR32:
    snprintf(s_szConverted, sizeof(s_szConverted), "%d %d %d %d", rgbaVal.r, rgbaVal.g, rgbaVal.b, rgbaVal.a);
    break;
  case FIELD_EHANDLE:
    if (CBaseEntity *pEntity = eVal.Get())
      Q_strncpy(s_szConverted, STRING(pEntity->GetEntityName()), sizeof(s_szConverted));
    else
      Q_strncpy(s_szConverted, "<<null entity>>", sizeof(s_szConverted));
    break;
  default:
    Q_strncpy(s_szConverted, "No conversion to string", sizeof(s_szConverted));
    break;
  }
  return s_szConverted;
}
