// Building the server library's send tables: the property builders, the
// standard send proxies and the table definitions. Every networked class
// describes its wire fields as a static SendTable of SendProp records
// (public/dt_send.h), filled while the library loads and read by the engine
// in place to flatten, encode and compare entity state. Tables, properties,
// generated names and builder records live until the library unloads.
//
// A table is defined in one source file:
//
//   BEGIN_SEND_TABLE_NOBASE(CThing, DT_Thing)
//     SendPropInt("m_iCount", offsetof(CThing, m_iCount), sizeof(int), 10),
//     SendPropDataTable("m_Inner", offsetof(CThing, m_Inner), &REFERENCE_SEND_TABLE(DT_Inner)),
//   END_SEND_TABLE()
//
// The property flags are public/dt_common.h's; by their other names:
// SPROP_COORD is SPROP_COORDINATE, SPROP_NOSCALE SPROP_RAWBITS,
// SPROP_ROUNDDOWN SPROP_OPEN_HIGH, SPROP_ROUNDUP SPROP_OPEN_LOW, SPROP_NORMAL
// SPROP_UNIT_NORMAL, SPROP_EXCLUDE SPROP_EXCLUDE_MARKER, SPROP_INSIDEARRAY
// SPROP_ARRAY_ELEMENT, SPROP_PROXY_ALWAYS SPROP_TABLE_ALWAYS_SENT,
// SPROP_COLLAPSIBLE SPROP_TABLE_INLINE, SPROP_COORD_MP* SPROP_COORDINATE_MP*,
// SPROP_CELL_COORD* SPROP_CELLCOORD*, SPROP_CHANGES_OFTEN SPROP_FREQUENT and
// SPROP_ENCODED_AGAINST_TICKCOUNT SPROP_TICK_RELATIVE.
//
// A builder refuses (fatally, naming the property) a bit count the engine
// cannot encode for the property's type: more than 32 bits for integers and
// floats, outside 33-64 (32-64 unsigned) for 64-bit integers. The engine's
// description reader refuses the same counts from a server, so such a table
// could never reach a client.
#pragma once

#include "basis0/dbg.h"
#include "dt_send.h"

// Encodings that ignore the bit count: coordinate, raw, normal and the three
// multiplayer coordinate forms.
constexpr int SPROP_NUMBITS_IGNORED = SPROP_COORDINATE | SPROP_RAWBITS | SPROP_UNIT_NORMAL | SPROP_COORDINATE_MP |
                                      SPROP_COORDINATE_MP_LOW | SPROP_COORDINATE_MP_INT;
static_assert(SPROP_NUMBITS_IGNORED == 0x7026);

// As a float builder's high value: 1 << bits. Its bits are 0xC7EC9090.
constexpr float SENDPROP_HIGH_DEFAULT = -121121.125f;

// The member size a table passes when it has none to give.
constexpr int SIZEOF_IGNORE = -1;

// --- Standard proxies (beyond the ones public/dt_send.h gives)

// The angle folded into [0, 360) at 16-bit precision.
void SendProxy_AngleToFloat(const SendProp *pProp, const void *pStruct, const void *pData, DVariant *pOut,
                            int iElement, int objectID);
// The same for each of three angles.
void SendProxy_QAngles(const SendProp *pProp, const void *pStruct, const void *pData, DVariant *pOut,
                       int iElement, int objectID);
// The pointer stored in the member.
void *SendProxy_DataTablePtrToDataTable(const SendProp *pProp, const void *pStruct, const void *pData,
                                        ProxyRecipients *pRecipients, int objectID);
// Whether a table proxy is one of the two standard ones, which hand on the
// member itself and so never filter recipients.
inline bool IsStandardDataTableProxy(SendTableProxy proxy) {
  return proxy == SendProxy_DataTableToDataTable || proxy == SendProxy_DataTablePtrToDataTable;
}
// An array's variable proxy: the array property itself carries no value.
void SendProxy_Empty(const SendProp *pProp, const void *pStruct, const void *pData, DVariant *pOut,
                     int iElement, int objectID);

// The library's table of standard proxies, as GetStandardSendProxies hands
// it to the engine.
StandardSendProxies *GetStandardSendProxies();
// The head of the library's list of non-modified pointer proxies.
CNonModifiedPointerProxy *GetNonModifiedPointerProxies();

// --- Builders. Each fills and returns one record; a table stores it.

// Steps a float range so that (high - low) × multiplier fits the bits.
float AssignRangeMultiplier(int nBits, double range);

SendProp SendPropInt(const char *pVarName, int offset, int sizeofVar = SIZEOF_IGNORE, int nBits = -1,
                     int flags = 0, SendValueProxy varProxy = nullptr, int priority = DT_DEFAULT_PRIORITY);
SendProp SendPropFloat(const char *pVarName, int offset, int sizeofVar = SIZEOF_IGNORE, int nBits = 32,
                       int flags = 0, float fLowValue = 0.0f, float fHighValue = SENDPROP_HIGH_DEFAULT,
                       SendValueProxy varProxy = SendProxy_FloatToFloat, int priority = DT_DEFAULT_PRIORITY);
SendProp SendPropVector(const char *pVarName, int offset, int sizeofVar = SIZEOF_IGNORE, int nBits = 32,
                        int flags = SPROP_RAWBITS, float fLowValue = 0.0f,
                        float fHighValue = SENDPROP_HIGH_DEFAULT, SendValueProxy varProxy = SendProxy_VectorToVector,
                        int priority = DT_DEFAULT_PRIORITY);
SendProp SendPropAngle(const char *pVarName, int offset, int sizeofVar = SIZEOF_IGNORE, int nBits = 32,
                       int flags = 0, SendValueProxy varProxy = SendProxy_AngleToFloat,
                       int priority = DT_DEFAULT_PRIORITY);
SendProp SendPropQAngles(const char *pVarName, int offset, int sizeofVar = SIZEOF_IGNORE, int nBits = 32,
                         int flags = 0, SendValueProxy varProxy = SendProxy_QAngles,
                         int priority = DT_DEFAULT_PRIORITY);
SendProp SendPropString(const char *pVarName, int offset, int bufferLen, int flags = 0,
                        SendValueProxy varProxy = SendProxy_StringToString, int priority = DT_DEFAULT_PRIORITY);
SendProp SendPropDataTable(const char *pVarName, int offset, SendTable *pTable,
                           SendTableProxy varProxy = SendProxy_DataTableToDataTable,
                           int priority = DT_DEFAULT_PRIORITY);
// The array property; the record before it in the table is its element
// template (the engine links them).
SendProp SendPropArray(int elementCount, int elementStride, const char *pName,
                       SendArrayLengthProxy arrayLengthProxy = nullptr, int priority = DT_DEFAULT_PRIORITY);
// Leaves pPropName of the table pDataTableName out of every table that
// includes this one.
SendProp SendPropExclude(const char *pDataTableName, const char *pPropName);

// A fixed array as a sub-table of per-element copies of the template, named
// "000", "001"...; at most MAX_SENDPROP_ARRAY3_ELEMENTS.
constexpr int MAX_SENDPROP_ARRAY3_ELEMENTS = 1024;
SendProp SendPropArray3(const char *pVarName, int offset, int elementStride, int elements, SendProp arrayProp,
                        SendTableProxy varProxy = SendProxy_DataTableToDataTable,
                        int priority = DT_DEFAULT_PRIORITY);

// Growable vectors (CUtlVector members): a length sub-table and one
// property per possible element; elements past the vector's count send
// nothing. What the generic proxies need of the vector's type comes from
// UtlVectorSendAccessFor: its capacity function (which makes the vector at
// pStruct + offsetToUtlVector hold room for len elements) and its count and
// element memory.
using EnsureCapacityFn = void (*)(void *pStruct, int offsetToUtlVector, int len);
struct UtlVectorSendAccess {
  EnsureCapacityFn m_EnsureCapacity;
  int (*m_Count)(const void *pVector);
  const void *(*m_Base)(const void *pVector);
};
template <typename Vector> const UtlVectorSendAccess &UtlVectorSendAccessFor() {
  static constexpr UtlVectorSendAccess s_Access = {
      [](void *pStruct, int offsetToUtlVector, int len) {
        reinterpret_cast<Vector *>(static_cast<char *>(pStruct) + offsetToUtlVector)->EnsureCapacity(len);
      },
      [](const void *pVector) { return static_cast<const Vector *>(pVector)->Count(); },
      [](const void *pVector) -> const void * { return static_cast<const Vector *>(pVector)->Base(); },
  };
  return s_Access;
}
SendProp SendPropUtlVector(const char *pVarName, int offsetToUtlVector, int sizeofElement,
                           const UtlVectorSendAccess &access, int nMaxElements, SendProp arrayProp,
                           SendTableProxy varProxy = SendProxy_DataTableToDataTable);

// The record every property of a growable vector carries as its extra data.
struct UtlVectorSendExtra {
  SendTableProxy m_DataTableProxyFn; // the element template's, when it is a table
  SendValueProxy m_ProxyFn;          // the element template's otherwise
  const UtlVectorSendAccess *m_pAccess;
  int m_ElementSize;
  int m_Offset; // of the vector in the object
  int m_nMaxElements;
};
void *SendProxy_LengthTable(const SendProp *pProp, const void *pStruct, const void *pData,
                            ProxyRecipients *pRecipients, int objectID);
void SendProxy_UtlVectorLength(const SendProp *pProp, const void *pStruct, const void *pData, DVariant *pOut,
                               int iElement, int objectID);
void SendProxy_UtlVectorElement(const SendProp *pProp, const void *pStruct, const void *pData, DVariant *pOut,
                                int iElement, int objectID);
void *SendProxy_UtlVectorElement_DataTable(const SendProp *pProp, const void *pStruct, const void *pData,
                                           ProxyRecipients *pRecipients, int objectID);

// The name of element i of a fixed array ("000" ... "999", "1000" ... "1023").
const char *SendPropElementName(int i);
// A heap copy, kept for the library's life, of a name formatted into 512 bytes.
const char *SendPropFormatName(const char *pFormat, ...) FMTFUNC(1, 2);

// --- Table definitions

#define EXTERN_SEND_TABLE(tableName)                                                                         \
  namespace tableName {                                                                                      \
  extern SendTable g_SendTable;                                                                              \
  int SendTableInit();                                                                                       \
  }
#define REFERENCE_SEND_TABLE(tableName) tableName::g_SendTable

// The properties start with a dummy that lies before the table and is never
// part of it.
#define BEGIN_SEND_TABLE_NOBASE(className, tableName)                                                        \
  namespace tableName {                                                                                      \
  SendTable g_SendTable;                                                                                     \
  int SendTableInit();                                                                                       \
  [[maybe_unused]] static const int g_SendTableBuilt = SendTableInit();                                      \
  int SendTableInit() {                                                                                      \
    using currentSendDTClass = className;                                                                    \
    (void)sizeof(currentSendDTClass);                                                                        \
    const char *const pTableName = #tableName;                                                               \
    static SendProp s_Props[] = {                                                                            \
        SendPropInt("should_never_see_this", 0, sizeof(int)),

// The base class's table comes first, inline.
#define BEGIN_SEND_TABLE(className, tableName, baseTableName)                                                \
  EXTERN_SEND_TABLE(baseTableName)                                                                           \
  BEGIN_SEND_TABLE_NOBASE(className, tableName)                                                              \
  SendPropDataTable("baseclass", 0, &REFERENCE_SEND_TABLE(baseTableName), SendProxy_DataTableToDataTable),

#define END_SEND_TABLE()                                                                                     \
  }                                                                                                          \
  ;                                                                                                          \
  g_SendTable.Construct(s_Props + 1, int(sizeof(s_Props) / sizeof(s_Props[0])) - 1, pTableName);            \
  return 1;                                                                                                  \
  }                                                                                                          \
  }
