// What the client library receives of an entity: RecvTable and RecvProp, the
// proxies through which the engine stores decoded values, and the standard
// proxies.
//
// Ownership: the client library builds the tables and keeps them for the
// process's life; the engine writes only the array fields, the two flags and
// the decoder pointer. Main thread only.
#pragma once

#include "dt_common.h"

#include <cstring>

class RecvProp;
class RecvTable;
class CRecvTableDecoder;

// What a receive proxy is handed.
struct RecvProxyArgs {
  const RecvProp *m_pRecvProp = nullptr; // null when the value is only read and dropped
  DVariant m_Value;
  int32 m_iElement = 0;
  int32 m_ObjectID = 0;
};

using RecvValueProxy = void (*)(const RecvProxyArgs *pArgs, void *pStructBase, void *pOut);
// Stores the base of the client sub-structure in *pOut (null: decode but do not store).
using RecvTableProxy = void (*)(const RecvProp *pProp, void **pOut, void *pData, int objectID);
using RecvArrayLengthProxy = void (*)(void *pStructBase, int objectID, int currentArrayLength);

class RecvProp {
public:
  RecvProp() = default;

  int GetOffset() const { return m_Offset; }

  const char *m_pVarName = nullptr;
  SendPropType m_RecvType = DPT_Int;
  int32 m_Flags = 0;
  int32 m_StringBufferSize = 0;
  bool m_bInsideArray = false;
  RecvProp *m_pArrayProp = nullptr;
  RecvArrayLengthProxy m_ArrayLengthProxy = nullptr;
  RecvValueProxy m_ProxyFn = nullptr;
  RecvTableProxy m_DataTableProxyFn = nullptr;
  RecvTable *m_pDataTable = nullptr;
  int32 m_Offset = 0;
  int32 m_ElementStride = -1;
  int32 m_nElements = 1;
  const char *m_pParentArrayPropName = nullptr;
};

class RecvTable {
public:
  RecvTable() = default;
  RecvTable(RecvProp *pProps, int nProps, const char *pNetTableName)
      : m_pProps(pProps), m_nProps(nProps), m_pNetTableName(pNetTableName) {}

  const char *GetName() const { return m_pNetTableName; }
  int GetNumProps() const { return m_nProps; }
  RecvProp *GetProp(int i) { return &m_pProps[i]; }

  RecvProp *m_pProps = nullptr;
  int32 m_nProps = 0;
  CRecvTableDecoder *m_pDecoder = nullptr;
  const char *m_pNetTableName = nullptr;
  bool m_bInitialized = false;
  bool m_bInMainList = false;
};

// Standard proxies.
inline void RecvProxy_Int32ToInt8(const RecvProxyArgs *pArgs, void *, void *pOut) {
  *static_cast<uint8 *>(pOut) = static_cast<uint8>(pArgs->m_Value.m_Int);
}
inline void RecvProxy_Int32ToInt16(const RecvProxyArgs *pArgs, void *, void *pOut) {
  *static_cast<uint16 *>(pOut) = static_cast<uint16>(pArgs->m_Value.m_Int);
}
inline void RecvProxy_Int32ToInt32(const RecvProxyArgs *pArgs, void *, void *pOut) {
  memcpy(pOut, &pArgs->m_Value.m_Int, sizeof(int32));
}
inline void RecvProxy_Int64ToInt64(const RecvProxyArgs *pArgs, void *, void *pOut) {
  memcpy(pOut, &pArgs->m_Value.m_Int64, sizeof(int64));
}
inline void RecvProxy_FloatToFloat(const RecvProxyArgs *pArgs, void *, void *pOut) {
  memcpy(pOut, &pArgs->m_Value.m_Float, sizeof(float));
}
inline void RecvProxy_VectorToVector(const RecvProxyArgs *pArgs, void *, void *pOut) {
  memcpy(pOut, pArgs->m_Value.m_Vector, 3 * sizeof(float));
}
inline void RecvProxy_VectorXYToVectorXY(const RecvProxyArgs *pArgs, void *, void *pOut) {
  memcpy(pOut, pArgs->m_Value.m_Vector, 2 * sizeof(float));
}
// Copies the string into the field, cut to the property's buffer size.
inline void RecvProxy_StringToString(const RecvProxyArgs *pArgs, void *, void *pOut) {
  const int size = pArgs->m_pRecvProp->m_StringBufferSize;
  if (size <= 0)
    return;
  const char *src = pArgs->m_Value.m_pString ? pArgs->m_Value.m_pString : "";
  const size_t n = strnlen(src, size_t(size - 1));
  memcpy(pOut, src, n);
  static_cast<char *>(pOut)[n] = 0;
}
inline void DataTableRecvProxy_StaticDataTable(const RecvProp *, void **pOut, void *pData, int) {
  *pOut = pData;
}

struct StandardRecvProxies {
  RecvValueProxy m_Int32ToInt8 = RecvProxy_Int32ToInt8;
  RecvValueProxy m_Int32ToInt16 = RecvProxy_Int32ToInt16;
  RecvValueProxy m_Int32ToInt32 = RecvProxy_Int32ToInt32;
  RecvValueProxy m_Int64ToInt64 = RecvProxy_Int64ToInt64;
  RecvValueProxy m_FloatToFloat = RecvProxy_FloatToFloat;
  RecvValueProxy m_VectorToVector = RecvProxy_VectorToVector;
};
