// Data descriptions: a class's list of described fields (type, offset,
// count, size), walked by save/restore, key values, prediction and the byte
// swapper. The descriptions are constant data built once per class; nothing
// here is locked, and nothing here owns memory.
#pragma once

#include "basis0/platform.h"

// Field types. The values are stored in save files and must not move.
enum fieldtype_t : int {
  FIELD_VOID = 0,
  FIELD_FLOAT,
  FIELD_STRING,
  FIELD_VECTOR,
  FIELD_QUATERNION,
  FIELD_INTEGER,
  FIELD_BOOLEAN,
  FIELD_SHORT,
  FIELD_CHARACTER,
  FIELD_COLOR32,
  FIELD_EMBEDDED,
  FIELD_CUSTOM,
  FIELD_CLASSPTR,
  FIELD_EHANDLE,
  FIELD_EDICT,
  FIELD_POSITION_VECTOR,
  FIELD_TIME,
  FIELD_TICK,
  FIELD_MODELNAME,
  FIELD_SOUNDNAME,
  FIELD_INPUT,
  FIELD_FUNCTION,
  FIELD_VMATRIX,
  FIELD_VMATRIX_WORLDSPACE,
  FIELD_MATRIX3X4_WORLDSPACE,
  FIELD_INTERVAL,
  FIELD_MODELINDEX,
  FIELD_MATERIALINDEX,
  // 28 and 29 are 8-byte types (two floats; a 64-bit integer), 30 a 16-byte
  // type; none of them has a name of its own.
  FIELD_TYPECOUNT = 31,
};

enum {
  FIELDFLAG_GLOBAL = 0x0001,
  FIELDFLAG_SAVE = 0x0002,
  FIELDFLAG_KEY = 0x0004,
  FIELDFLAG_FUNCTION = 0x0020,
  FIELDFLAG_BYREF = 0x0040,
};

class ISaveRestoreOps;
class CBaseEntity;
struct inputdata_t;
struct datamap_t;
using inputfunc_t = void (CBaseEntity::*)(inputdata_t &data);

struct typedescription_t {
  fieldtype_t fieldType;
  const char *fieldName;
  int fieldOffset;          // byte offset of the field in the object
  uint16 fieldSize;         // element count
  int16 flags;              // FIELDFLAG_*
  const char *externalName; // key name in map files, null for none
  ISaveRestoreOps *pSaveRestoreOps;
  inputfunc_t inputFunc; // function-table entries only
  datamap_t *td;         // FIELD_EMBEDDED: the embedded class's description
  int fieldSizeInBytes;  // whole field; one element for FIELD_EMBEDDED
};

struct datamap_t {
  typedescription_t *dataDesc;
  int dataNumFields;
  const char *dataClassName;
  datamap_t *baseMap; // null for a root class
};
