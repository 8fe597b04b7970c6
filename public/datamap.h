// Data descriptions: a class's list of described fields (type, offset,
// count, size), walked by save/restore, key values, inputs and outputs,
// prediction and the byte swapper. The descriptions are built once per class
// while the module loads and are read-only afterwards; nothing here is
// locked, and nothing here owns memory. The game libraries' macros that build
// them are in game/shared/datadesc/datadesc.h.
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

// The same bits under the names the entity code uses, with the entry kinds
// only entities have.
enum {
  FTYPEDESC_GLOBAL = FIELDFLAG_GLOBAL, // left alone by a restore in global mode
  FTYPEDESC_SAVE = FIELDFLAG_SAVE,     // written and read by the save system
  FTYPEDESC_KEY = FIELDFLAG_KEY,       // set from the map key named by externalName
  FTYPEDESC_INPUT = 0x0008,            // an input named by externalName
  FTYPEDESC_OUTPUT = 0x0010,           // an output named by externalName
  FTYPEDESC_FUNCTIONTABLE = FIELDFLAG_FUNCTION, // a member function that function fields may hold
  FTYPEDESC_PTR = FIELDFLAG_BYREF,     // FIELD_EMBEDDED through a pointer (count 1 only)
};

class ISaveRestoreOps;
class CBaseEntity;
struct inputdata_t;
struct datamap_t;
using inputfunc_t = void (CBaseEntity::*)(inputdata_t &data);

struct typedescription_t {
  fieldtype_t fieldType;    // for an input: the type its value is converted to
  const char *fieldName;    // member, input handler, or generated function name
  int fieldOffset;          // byte offset of the field in the object; 0 for handlers and functions
  uint16 fieldSize;         // element count
  int16 flags;              // FIELDFLAG_* / FTYPEDESC_*
  const char *externalName; // map key, input or output name; null for none
  ISaveRestoreOps *pSaveRestoreOps; // FIELD_CUSTOM entries and outputs
  inputfunc_t inputFunc;    // input handler, or the function of a function entry
  datamap_t *td;            // FIELD_EMBEDDED: the embedded class's description
  int fieldSizeInBytes;     // whole field; one element for FIELD_EMBEDDED; 0 for custom fields,
                            // handlers and functions

  // Unused by every table built so far; zero.
  typedescription_t *override_field = nullptr;
  int override_count = 0;
  float fieldTolerance = 0.0f;
  int flatOffset[2] = {0, 0};
  uint16 flatGroup = 0;
};

struct datamap_t {
  typedescription_t *dataDesc;
  int dataNumFields;
  const char *dataClassName;
  datamap_t *baseMap; // null for a root class

  bool chains_validated = false;        // set once the chain passed its check
  bool packed_offsets_computed = false;
  int packed_size = 0;
  // sizeof the described class, for the check of the entries' offsets; 0
  // when unknown (hand-built descriptions), which skips that check.
  int dataClassSize = 0;
};
