// Building and searching data descriptions (datamap_t, public/datamap.h).
//
// A described class declares its table with DECLARE_DATADESC() (or
// DECLARE_SIMPLE_DATADESC() for a structure without virtual functions) and
// defines it in one source file:
//
//   BEGIN_DATADESC(CLogicThing)          // or BEGIN_DATADESC_NO_BASE for a root
//     DEFINE_KEYFIELD(m_flDelay, FIELD_FLOAT, "delay"),
//     DEFINE_INPUTFUNC(FIELD_VOID, "Trigger", InputTrigger),
//     DEFINE_FUNCTION(SomeThink),
//   END_DATADESC()
//
// Each table is built once while the module loads (a registrar in the
// defining file runs the class's DataDescInit), after its base class's table,
// and is read-only afterwards. The storage of every table starts with one
// uncounted FIELD_VOID placeholder, so an empty table is still an array.
// Generated names of function entries ("CBaseEntitySUB_Remove": class name
// and function name with nothing between) live as long as the module.
#pragma once

#include "basis0/platform.h"
#include "basis1/utlvector.h"
#include "datamap.h"
#include "string_t.h"

#include <bit>
#include <cstddef>
#include <type_traits>

class CBaseEntity;
struct edict_t;

// Storage size of one element of each field type on this platform. String
// handles and class and edict pointers are pointers, and member-function
// pointers (inputs, functions) are two words here. Save files carry none of
// them raw (texts and entity rows instead), so they stay portable. Types
// 27-30 have no names; nothing uses them.
inline constexpr int g_FieldSizes[FIELD_TYPECOUNT] = {
    0,                          // FIELD_VOID
    sizeof(float),              // FIELD_FLOAT
    sizeof(string_t),           // FIELD_STRING
    3 * sizeof(float),          // FIELD_VECTOR
    4 * sizeof(float),          // FIELD_QUATERNION
    sizeof(int32),              // FIELD_INTEGER
    sizeof(bool),               // FIELD_BOOLEAN
    sizeof(int16),              // FIELD_SHORT
    sizeof(char),               // FIELD_CHARACTER
    4,                          // FIELD_COLOR32
    0,                          // FIELD_EMBEDDED
    0,                          // FIELD_CUSTOM
    sizeof(CBaseEntity *),      // FIELD_CLASSPTR
    sizeof(uint32),             // FIELD_EHANDLE
    sizeof(edict_t *),          // FIELD_EDICT
    3 * sizeof(float),          // FIELD_POSITION_VECTOR
    sizeof(float),              // FIELD_TIME
    sizeof(int32),              // FIELD_TICK
    sizeof(string_t),           // FIELD_MODELNAME
    sizeof(string_t),           // FIELD_SOUNDNAME
    sizeof(inputfunc_t),        // FIELD_INPUT
    sizeof(void (CBaseEntity::*)()), // FIELD_FUNCTION
    16 * sizeof(float),         // FIELD_VMATRIX
    16 * sizeof(float),         // FIELD_VMATRIX_WORLDSPACE
    12 * sizeof(float),         // FIELD_MATRIX3X4_WORLDSPACE
    2 * sizeof(float),          // FIELD_INTERVAL
    sizeof(int32),              // FIELD_MODELINDEX
    sizeof(int32),              // FIELD_MATERIALINDEX
    8, 8, 16,
};
constexpr int FieldTypeSize(int fieldType) {
  return fieldType >= 0 && fieldType < FIELD_TYPECOUNT ? g_FieldSizes[fieldType] : 0;
}
// The types whose size is count × the element size (the save system's
// invariant); embedded, custom and void entries have none of their own.
constexpr bool FieldTypeHasFixedSize(int fieldType) { return FieldTypeSize(fieldType) > 0; }

// Keeps the generated names of one class's function entries.
class CDatadescGeneratedNameHolder {
public:
  explicit CDatadescGeneratedNameHolder(const char *pClassName);
  ~CDatadescGeneratedNameHolder();
  CDatadescGeneratedNameHolder(const CDatadescGeneratedNameHolder &) = delete;
  CDatadescGeneratedNameHolder &operator=(const CDatadescGeneratedNameHolder &) = delete;

  // The class name immediately followed by pFunctionName.
  const char *GenerateName(const char *pFunctionName);

private:
  const char *m_pClassName;
  int m_nLenClassName;
  CUtlVector<char *> m_Names; // owned
};

// Runs a table's builder while the module loads and lists the table for
// DataMap_CheckAll.
class CDataDescRegistrar {
public:
  explicit CDataDescRegistrar(datamap_t *(*pfnInit)());
  CDataDescRegistrar(const CDataDescRegistrar &) = delete;
  CDataDescRegistrar &operator=(const CDataDescRegistrar &) = delete;

  static CDataDescRegistrar *First();
  CDataDescRegistrar *Next() const { return m_pNext; }
  datamap_t *GetMap() const { return m_pMap; }

private:
  datamap_t *m_pMap;
  CDataDescRegistrar *m_pNext;
};

// Completes a table: the entries follow the placeholder at storage[0].
datamap_t *DataDescFinish(datamap_t *pMap, typedescription_t *pStorage, int nStorage);

// Turns a member function of a described class into the entry's function
// slot, whatever its signature (think, touch, use, input handler): the slot
// holds its bits as a CBaseEntity member function. A function field of any
// of those types finds its entry by the same bits.
template <typename C, typename R, typename... A> inputfunc_t DataDescFunction(R (C::*pfn)(A...)) {
  using EntityFn = R (CBaseEntity::*)(A...);
  static_assert(sizeof(EntityFn) == sizeof(inputfunc_t));
  return std::bit_cast<inputfunc_t>(static_cast<EntityFn>(pfn));
}

// --- Checks and searches over a class's chain (its map, then its base's...)

// Checks a chain and every embedded map it names: each entry's offset and
// size lie inside its class, a fixed-size field's byte size is its count ×
// its type's size, embedded entries name a map, custom entries and outputs
// have save operations, and inputs with handlers and function entries have
// their function. Prints a warning for each fault; true when there is none.
// Maps that pass are marked chains_validated.
bool DataMap_Check(datamap_t *pMap);
// Checks every table the module built; the number that failed.
int DataMap_CheckAll();

// The first function entry of the chain holding func: its generated name is
// what a saved function field stores. Null for none.
const typedescription_t *DataMap_FindFunction(const datamap_t *pMap, inputfunc_t func);
// The first function entry of the chain with that generated name; null for none.
const typedescription_t *DataMap_FindFunctionByName(const datamap_t *pMap, const char *pName);
// The first output entry of the chain (FIELD_CUSTOM with FTYPEDESC_OUTPUT)
// whose external name equals pName ignoring ASCII case; null for none or a
// null name.
const typedescription_t *DataMap_FindOutput(const datamap_t *pMap, const char *pName);

// --- Declaring and defining tables

#define DECLARE_CLASS_NOBASE(className) using ThisClass = className
#define DECLARE_CLASS(className, baseClassName)                                                              \
  using BaseClass = baseClassName;                                                                           \
  using ThisClass = className

#define DECLARE_SIMPLE_DATADESC()                                                                            \
public:                                                                                                      \
  static datamap_t m_DataMap;                                                                                \
  static datamap_t *DataDescInit()

#define DECLARE_DATADESC()                                                                                   \
  DECLARE_SIMPLE_DATADESC();                                                                                 \
  virtual datamap_t *GetDataDescMap() const

// offsetof on classes with virtual functions is supported by this compiler
// (single, non-virtual inheritance only, which is all entities use).
#define DATADESC_WARNINGS_OFF _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")
#define DATADESC_WARNINGS_ON _Pragma("GCC diagnostic pop")

#define DATADESC_BUILDER(className, baseMapExpr)                                                             \
  static CDataDescRegistrar g_DataDescRegistrar_##className(&className::DataDescInit);                       \
  datamap_t *className::DataDescInit() {                                                                     \
    using DataDescClass = className;                                                                         \
    static CDatadescGeneratedNameHolder s_NameHolder(#className);                                            \
    (void)s_NameHolder;                                                                                      \
    DataDescClass::m_DataMap.baseMap = baseMapExpr;                                                          \
    DATADESC_WARNINGS_OFF                                                                                    \
    static typedescription_t s_DataDesc[] = {                                                                \
        {FIELD_VOID, nullptr, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, 0},

#define DATADESC_MAP(className) datamap_t className::m_DataMap = {nullptr, 0, #className, nullptr, false, false, 0, int(sizeof(className))};

#define BEGIN_DATADESC(className)                                                                            \
  DATADESC_MAP(className)                                                                                    \
  datamap_t *className::GetDataDescMap() const { return &m_DataMap; }                                        \
  DATADESC_BUILDER(className, className::BaseClass::DataDescInit())
#define BEGIN_DATADESC_NO_BASE(className)                                                                    \
  DATADESC_MAP(className)                                                                                    \
  datamap_t *className::GetDataDescMap() const { return &m_DataMap; }                                        \
  DATADESC_BUILDER(className, nullptr)
#define BEGIN_SIMPLE_DATADESC(className)                                                                     \
  DATADESC_MAP(className)                                                                                    \
  DATADESC_BUILDER(className, nullptr)
#define BEGIN_SIMPLE_DATADESC_(className, baseClassName)                                                     \
  DATADESC_MAP(className)                                                                                    \
  DATADESC_BUILDER(className, baseClassName::DataDescInit())

#define END_DATADESC()                                                                                       \
  }                                                                                                          \
  ;                                                                                                          \
  DATADESC_WARNINGS_ON                                                                                       \
  return DataDescFinish(&DataDescClass::m_DataMap, s_DataDesc, int(sizeof(s_DataDesc) / sizeof(s_DataDesc[0]))); \
  }

// --- Entries (inside BEGIN_ ... END_DATADESC)

#define DATADESC_OFFSET(name) int(offsetof(DataDescClass, name))
#define DATADESC_SIZEOF(name) int(sizeof(static_cast<DataDescClass *>(nullptr)->name))
#define DATADESC_FIELD(name, type, count, flags, externalName)                                               \
  typedescription_t {                                                                                        \
    type, #name, DATADESC_OFFSET(name), uint16(count), int16(flags), externalName, nullptr, nullptr, nullptr, \
        DATADESC_SIZEOF(name)                                                                                \
  }

// Saved fields; KEY ones are also set from the map key; GLOBAL ones are
// left alone by a restore in global mode.
#define DEFINE_FIELD(name, type) DATADESC_FIELD(name, type, 1, FTYPEDESC_SAVE, nullptr)
#define DEFINE_KEYFIELD(name, type, key) DATADESC_FIELD(name, type, 1, FTYPEDESC_SAVE | FTYPEDESC_KEY, key)
#define DEFINE_GLOBAL_FIELD(name, type) DATADESC_FIELD(name, type, 1, FTYPEDESC_GLOBAL | FTYPEDESC_SAVE, nullptr)
#define DEFINE_GLOBAL_KEYFIELD(name, type, key)                                                              \
  DATADESC_FIELD(name, type, 1, FTYPEDESC_GLOBAL | FTYPEDESC_SAVE | FTYPEDESC_KEY, key)
#define DEFINE_ARRAY(name, type, count) DATADESC_FIELD(name, type, count, FTYPEDESC_SAVE, nullptr)
#define DEFINE_AUTO_ARRAY(name, type)                                                                        \
  DATADESC_FIELD(name, type, DATADESC_SIZEOF(name) / FieldTypeSize(type), FTYPEDESC_SAVE, nullptr)
// A field that is also an input: the input's value is stored into it, and
// the same name works as a map key.
#define DEFINE_INPUT(name, type, inputName)                                                                  \
  DATADESC_FIELD(name, type, 1, FTYPEDESC_SAVE | FTYPEDESC_KEY | FTYPEDESC_INPUT, inputName)

// An input served by a handler; type is what the input's value is converted to.
#define DEFINE_INPUTFUNC(type, inputName, handler)                                                           \
  typedescription_t {                                                                                        \
    type, #handler, 0, 1, FTYPEDESC_INPUT, inputName, nullptr, DataDescFunction(&DataDescClass::handler),    \
        nullptr, 0                                                                                           \
  }

// A member function that function fields (think, touch...) may hold; saved
// by its generated name.
#define DEFINE_FUNCTION(function)                                                                            \
  typedescription_t {                                                                                        \
    FIELD_VOID, s_NameHolder.GenerateName(#function), 0, 1, FTYPEDESC_FUNCTIONTABLE, nullptr, nullptr,       \
        DataDescFunction(&DataDescClass::function), nullptr, 0                                               \
  }

// A structure described by its own table.
#define DEFINE_EMBEDDED(name)                                                                                \
  typedescription_t {                                                                                        \
    FIELD_EMBEDDED, #name, DATADESC_OFFSET(name), 1, FTYPEDESC_SAVE, nullptr, nullptr, nullptr,              \
        std::remove_cvref_t<decltype(DataDescClass::name)>::DataDescInit(), DATADESC_SIZEOF(name)            \
  }
#define DEFINE_EMBEDDED_BYREF(name)                                                                          \
  typedescription_t {                                                                                        \
    FIELD_EMBEDDED, #name, DATADESC_OFFSET(name), 1, FTYPEDESC_SAVE | FTYPEDESC_PTR, nullptr, nullptr,       \
        nullptr, std::remove_pointer_t<decltype(DataDescClass::name)>::DataDescInit(), DATADESC_SIZEOF(name) \
  }

// A field the save system handles through its operations object.
#define DEFINE_CUSTOM_FIELD(name, ops)                                                                       \
  typedescription_t { FIELD_CUSTOM, #name, DATADESC_OFFSET(name), 1, FTYPEDESC_SAVE, nullptr, ops, nullptr, nullptr, 0 }
#define DEFINE_CUSTOM_KEYFIELD(name, ops, key)                                                               \
  typedescription_t {                                                                                        \
    FIELD_CUSTOM, #name, DATADESC_OFFSET(name), 1, FTYPEDESC_SAVE | FTYPEDESC_KEY, key, ops, nullptr, nullptr, 0 \
  }
