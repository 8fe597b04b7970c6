// What the server library sends of an entity: SendTable and SendProp, the
// proxies that hand values to the engine, and the standard proxies.
//
// Ownership: the server library builds the tables (usually statically) and
// keeps them for the process's life; the engine reads them in place and
// writes only the array template, the table flags and the precalculation
// pointer. All of it is used on the main thread, except that the engine's
// encoders may read the tables from several pool threads at once.
#pragma once

#include "dt_common.h"

#include <cstring>

class SendProp;
class SendTable;
class CSendTablePrecalc;

// One bit per client slot; a data-table proxy clears the bits of the clients
// that must not receive its sub-table.
class ProxyRecipients {
public:
  void SetAllRecipients() { m_Bits[0] = m_Bits[1] = 0xFFFFFFFFu; }
  void ClearAllRecipients() { m_Bits[0] = m_Bits[1] = 0; }
  void SetRecipient(int iClient) { m_Bits[(iClient >> 5) & 1] |= 1u << (iClient & 31); }
  void ClearRecipient(int iClient) { m_Bits[(iClient >> 5) & 1] &= ~(1u << (iClient & 31)); }
  void SetOnly(int iClient) {
    ClearAllRecipients();
    SetRecipient(iClient);
  }
  bool IsSet(int iClient) const { return (m_Bits[(iClient >> 5) & 1] >> (iClient & 31)) & 1; }

  uint32 m_Bits[2] = {0, 0};
};

// Stores the value of the field at pData in pOut (and nothing else).
using SendValueProxy = void (*)(const SendProp *pProp, const void *pStructBase, const void *pData,
                                DVariant *pOut, int iElement, int objectID);
// Returns the base of the sub-structure to encode, or null to send none of it.
using SendTableProxy = void *(*)(const SendProp *pProp, const void *pStructBase, const void *pData,
                                 ProxyRecipients *pRecipients, int objectID);
// The current element count of an array (object ID -1: only asked whether it is empty).
using SendArrayLengthProxy = int (*)(const void *pStructBase, int objectID);

// Table flags.
constexpr uint8 SENDTABLE_ARRAYS_SETUP = 0x1;
constexpr uint8 SENDTABLE_WRITTEN = 0x2;
constexpr uint8 SENDTABLE_HAS_TICK_RELATIVE = 0x4;

class SendProp {
public:
  SendProp() = default;
  virtual ~SendProp() = default;

  int GetOffset() const { return m_Offset & SENDPROP_OFFSET_MASK; }
  bool IsExcludeProp() const { return (m_Flags & SPROP_EXCLUDE_MARKER) != 0; }
  bool IsInsideArray() const { return (m_Flags & SPROP_ARRAY_ELEMENT) != 0; }

  SendPropType m_Type = DPT_Int;
  int32 m_nBits = 0;
  float m_fLowValue = 0.0f;
  float m_fHighValue = 0.0f;
  SendProp *m_pArrayProp = nullptr; // element template of a DPT_Array (set by the engine)
  SendArrayLengthProxy m_ArrayLengthProxy = nullptr;
  int32 m_nElements = 1;
  int32 m_ElementStride = -1;
  const char *m_pExcludeDTName = nullptr; // table name of an exclusion marker, or a rebuilt sub-table's name
  const char *m_pParentArrayPropName = nullptr;
  const char *m_pVarName = nullptr;
  float m_fHighLowMul = 0.0f;
  uint8 m_priority = DT_DEFAULT_PRIORITY;
  int32 m_Flags = 0;
  SendValueProxy m_ProxyFn = nullptr;
  SendTableProxy m_DataTableProxyFn = nullptr;
  SendTable *m_pDataTable = nullptr;
  int32 m_Offset = 0;        // byte offset in the low 20 bits, SENDPROP_NETWORKVECTOR* above
  const void *m_pExtraData = nullptr; // the builder's own record (growable vectors)

  const void *GetExtraData() const { return m_pExtraData; }
};

class SendTable {
public:
  SendTable() = default;
  SendTable(SendProp *pProps, int nProps, const char *pNetTableName)
      : m_pProps(pProps), m_nProps(nProps), m_pNetTableName(pNetTableName) {}

  // Points an existing table at its properties (every table definition ends
  // with it); clears the engine's state bits and leaves the rest.
  void Construct(SendProp *pProps, int nProps, const char *pNetTableName) {
    m_pProps = pProps;
    m_nProps = nProps;
    m_pNetTableName = pNetTableName;
    m_pPrecalc = nullptr;
    m_Flags &= uint8(~(SENDTABLE_ARRAYS_SETUP | SENDTABLE_WRITTEN | SENDTABLE_HAS_TICK_RELATIVE));
  }

  const char *GetName() const { return m_pNetTableName; }
  int GetNumProps() const { return m_nProps; }
  SendProp *GetProp(int i) { return &m_pProps[i]; }
  const SendProp *GetProp(int i) const { return &m_pProps[i]; }

  SendProp *m_pProps = nullptr;
  int32 m_nProps = 0;
  const char *m_pNetTableName = nullptr;
  CSendTablePrecalc *m_pPrecalc = nullptr;
  uint8 m_Flags = 0;
};

// The bit counts a property of its type can be encoded with. The server
// library refuses others when it builds a table; the engine refuses them in
// a received table description.
inline bool SendProp_BitsEncodable(const SendProp &prop) {
  const int bits = prop.m_nBits;
  switch (prop.m_Type) {
  case DPT_Int:
  case DPT_Float:
  case DPT_Vector:
  case DPT_VectorXY:
    return bits >= 0 && bits <= 32;
  case DPT_Int64:
    return bits <= 64 && bits >= ((prop.m_Flags & SPROP_UNSIGNED) ? 32 : 33);
  default:
    return true;
  }
}

// Bits that hold any count 0..nMaxElements: the width of an array's length
// field, which both ends must agree on.
inline int NumBitsForCount(int nMaxElements) {
  int bits = 0;
  while (nMaxElements > 0) {
    ++bits;
    nMaxElements >>= 1;
  }
  return bits;
}

// Standard proxies. The engine compares property proxies with a library's
// table of them to find values it may copy as raw bytes.
inline void SendProxy_Int8ToInt32(const SendProp *, const void *, const void *pData, DVariant *pOut, int,
                                  int) {
  pOut->m_Int = *static_cast<const int8 *>(pData);
}
inline void SendProxy_Int16ToInt32(const SendProp *, const void *, const void *pData, DVariant *pOut, int,
                                   int) {
  pOut->m_Int = *static_cast<const int16 *>(pData);
}
inline void SendProxy_Int32ToInt32(const SendProp *, const void *, const void *pData, DVariant *pOut, int,
                                   int) {
  memcpy(&pOut->m_Int, pData, sizeof(int32));
}
inline void SendProxy_Int64ToInt64(const SendProp *, const void *, const void *pData, DVariant *pOut, int,
                                   int) {
  memcpy(&pOut->m_Int64, pData, sizeof(int64));
}
inline void SendProxy_UInt8ToInt32(const SendProp *, const void *, const void *pData, DVariant *pOut, int,
                                   int) {
  pOut->m_Int = *static_cast<const uint8 *>(pData);
}
inline void SendProxy_UInt16ToInt32(const SendProp *, const void *, const void *pData, DVariant *pOut, int,
                                    int) {
  pOut->m_Int = *static_cast<const uint16 *>(pData);
}
inline void SendProxy_UInt32ToInt32(const SendProp *, const void *, const void *pData, DVariant *pOut, int,
                                    int) {
  memcpy(&pOut->m_Int, pData, sizeof(uint32));
}
inline void SendProxy_UInt64ToInt64(const SendProp *, const void *, const void *pData, DVariant *pOut, int,
                                    int) {
  memcpy(&pOut->m_Int64, pData, sizeof(uint64));
}
inline void SendProxy_FloatToFloat(const SendProp *, const void *, const void *pData, DVariant *pOut, int,
                                   int) {
  memcpy(&pOut->m_Float, pData, sizeof(float));
}
inline void SendProxy_VectorToVector(const SendProp *, const void *, const void *pData, DVariant *pOut, int,
                                     int) {
  memcpy(pOut->m_Vector, pData, 3 * sizeof(float));
}
inline void SendProxy_VectorXYToVectorXY(const SendProp *, const void *, const void *pData, DVariant *pOut,
                                         int, int) {
  memcpy(pOut->m_Vector, pData, 2 * sizeof(float));
}
inline void SendProxy_StringToString(const SendProp *, const void *, const void *pData, DVariant *pOut, int,
                                     int) {
  pOut->m_pString = static_cast<const char *>(pData);
}
inline void *SendProxy_DataTableToDataTable(const SendProp *, const void *, const void *pData,
                                            ProxyRecipients *, int) {
  return const_cast<void *>(pData);
}

// One data-table proxy that hands back a pointer into the same object
// unchanged (or null): the engine maps nested member offsets only through
// the standard data-table proxy and these. A game library keeps its own list
// (its nodes are constructed while it loads); the engine only walks it.
class CNonModifiedPointerProxy {
public:
  explicit CNonModifiedPointerProxy(SendTableProxy fn); // pushes the node at the list's head

  SendTableProxy m_Fn;
  CNonModifiedPointerProxy *m_pNext;
};

// The standard proxies of one game library, in the order the engine reads
// them. A library hands its own table: the proxies' addresses are its own.
struct StandardSendProxies {
  SendValueProxy m_Int8ToInt32 = SendProxy_Int8ToInt32;
  SendValueProxy m_Int16ToInt32 = SendProxy_Int16ToInt32;
  SendValueProxy m_Int32ToInt32 = SendProxy_Int32ToInt32;
  SendValueProxy m_Int64ToInt64 = SendProxy_Int64ToInt64;
  SendValueProxy m_UInt8ToInt32 = SendProxy_UInt8ToInt32;
  SendValueProxy m_UInt16ToInt32 = SendProxy_UInt16ToInt32;
  SendValueProxy m_UInt32ToInt32 = SendProxy_UInt32ToInt32;
  SendValueProxy m_UInt64ToInt64 = SendProxy_UInt64ToInt64;
  SendValueProxy m_FloatToFloat = SendProxy_FloatToFloat;
  SendValueProxy m_VectorToVector = SendProxy_VectorToVector;
  SendTableProxy m_DataTableToDataTable = SendProxy_DataTableToDataTable;
  CNonModifiedPointerProxy **m_ppNonModifiedPointerProxies = nullptr; // the list's head
};
