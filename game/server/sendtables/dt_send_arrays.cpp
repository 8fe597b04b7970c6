// Send tables built while the library loads for arrays: fixed arrays as a
// sub-table of per-element copies, growable vectors as a length sub-table
// and one property per possible element, and the names they generate. What
// is built here lives until the library unloads.
#include "sendtables/dt_send_builders.h"

#include "basis0/dbg.h"
#include "basis1/strtools.h"
#include "basis1/utlvector.h"

#include <cstdarg>
#include <cstring>

namespace {

constexpr int NAME_BUFFER = 512;

// Everything built here is kept to the library's unload, when it is freed
// after the static tables that point at it.
class CKeptBlocks {
public:
  ~CKeptBlocks() {
    for (int i = m_Blocks.Count() - 1; i >= 0; --i)
      m_Blocks[i].m_pfnFree(m_Blocks[i].m_pBlock);
  }
  template <typename T> T *Keep(T *p) {
    m_Blocks.AddToTail({p, [](void *pBlock) { delete static_cast<T *>(pBlock); }});
    return p;
  }
  template <typename T> T *KeepArray(T *p) {
    m_Blocks.AddToTail({p, [](void *pBlock) { delete[] static_cast<T *>(pBlock); }});
    return p;
  }

private:
  struct Block {
    void *m_pBlock;
    void (*m_pfnFree)(void *);
  };
  CUtlVector<Block> m_Blocks;
};
CKeptBlocks &Kept() {
  static CKeptBlocks s_Kept;
  return s_Kept;
}

const UtlVectorSendExtra &ExtraOf(const SendProp *pProp) {
  return *static_cast<const UtlVectorSendExtra *>(pProp->GetExtraData());
}
const void *VectorIn(const UtlVectorSendExtra &extra, const void *pStruct) {
  return static_cast<const char *>(pStruct) + extra.m_Offset;
}

} // namespace

const char *SendPropElementName(int i) {
  static char s_Names[MAX_SENDPROP_ARRAY3_ELEMENTS][5];
  static const bool s_bFilled = [] {
    for (int n = 0; n < MAX_SENDPROP_ARRAY3_ELEMENTS; ++n)
      Q_snprintf(s_Names[n], sizeof(s_Names[n]), "%03d", n);
    return true;
  }();
  (void)s_bFilled;
  Assert(i >= 0 && i < MAX_SENDPROP_ARRAY3_ELEMENTS);
  return s_Names[i];
}

const char *SendPropFormatName(const char *pFormat, ...) {
  char text[NAME_BUFFER];
  va_list args;
  va_start(args, pFormat);
  Q_vsnprintf(text, sizeof(text), pFormat, args);
  va_end(args);
  const size_t len = strlen(text) + 1;
  char *pCopy = Kept().KeepArray(new char[len]);
  memcpy(pCopy, text, len);
  return pCopy;
}

SendProp SendPropArray3(const char *pVarName, int offset, int elementStride, int elements, SendProp arrayProp,
                        SendTableProxy varProxy, int priority) {
  // More elements than there are element names would name none of them.
  if (elements < 0 || elements > MAX_SENDPROP_ARRAY3_ELEMENTS)
    Error("SendPropArray3( %s ): %d elements; at most %d are allowed.\n", pVarName, elements,
          MAX_SENDPROP_ARRAY3_ELEMENTS);

  SendProp ret;
  ret.m_Type = DPT_DataTable;
  ret.m_pVarName = pVarName;
  ret.m_Offset = offset;
  ret.m_DataTableProxyFn = varProxy;
  ret.m_priority = uint8(priority);
  if (IsStandardDataTableProxy(varProxy))
    ret.m_Flags = SPROP_TABLE_ALWAYS_SENT;
  ret.m_pArrayProp = Kept().Keep(new SendProp(arrayProp));

  auto *pProps = Kept().KeepArray(new SendProp[elements > 0 ? elements : 1]);
  for (int i = 0; i < elements; ++i) {
    pProps[i] = arrayProp;
    pProps[i].m_Offset = i * elementStride;
    pProps[i].m_pVarName = SendPropElementName(i);
    pProps[i].m_pParentArrayPropName = pVarName;
  }
  ret.m_pDataTable = Kept().Keep(new SendTable(pProps, elements, pVarName));
  return ret;
}

SendProp SendPropUtlVector(const char *pVarName, int offsetToUtlVector, int sizeofElement,
                           const UtlVectorSendAccess &access, int nMaxElements, SendProp arrayProp,
                           SendTableProxy varProxy) {
  if (nMaxElements < 0 || nMaxElements > MAX_SENDPROP_ARRAY3_ELEMENTS)
    Error("SendPropUtlVector( %s ): %d elements; at most %d are allowed.\n", pVarName, nMaxElements,
          MAX_SENDPROP_ARRAY3_ELEMENTS);

  SendProp ret;
  ret.m_Type = DPT_DataTable;
  ret.m_pVarName = pVarName;
  ret.m_Offset = 0;
  ret.m_DataTableProxyFn = varProxy;
  if (IsStandardDataTableProxy(varProxy))
    ret.m_Flags = SPROP_TABLE_ALWAYS_SENT;

  const bool bTable = arrayProp.m_Type == DPT_DataTable;
  auto *pExtra = Kept().Keep(new UtlVectorSendExtra{bTable ? arrayProp.m_DataTableProxyFn : nullptr,
                                        bTable ? nullptr : arrayProp.m_ProxyFn,
                                        &access,
                                        sizeofElement,
                                        offsetToUtlVector,
                                        nMaxElements});

  // The count, in a one-property table of its own.
  auto *pLengthProp = Kept().Keep(new SendProp(SendPropInt(SendPropFormatName("lengthprop%d", nMaxElements), 0,
                                                           0, NumBitsForCount(nMaxElements), SPROP_UNSIGNED,
                                                           SendProxy_UtlVectorLength)));
  pLengthProp->m_pExtraData = pExtra;
  auto *pLengthTable =
      Kept().Keep(new SendTable(pLengthProp, 1, SendPropFormatName("_LPT_%s_%d", pVarName, nMaxElements)));

  auto *pProps = Kept().KeepArray(new SendProp[nMaxElements + 1]);
  pProps[0] = SendPropDataTable("lengthproxy", 0, pLengthTable, SendProxy_LengthTable);
  pProps[0].m_pExtraData = pExtra;
  for (int i = 1; i <= nMaxElements; ++i) {
    SendProp &element = pProps[i];
    element = arrayProp;
    element.m_Offset = 0;
    element.m_pVarName = SendPropElementName(i - 1);
    element.m_pExtraData = pExtra;
    element.m_ElementStride = i - 1; // the element's index
    if (bTable) {
      element.m_DataTableProxyFn = SendProxy_UtlVectorElement_DataTable;
      element.m_Flags = SPROP_TABLE_ALWAYS_SENT;
    } else {
      element.m_ProxyFn = SendProxy_UtlVectorElement;
    }
  }
  ret.m_pDataTable = Kept().Keep(
      new SendTable(pProps, nMaxElements + 1, SendPropFormatName("_ST_%s_%d", pVarName, nMaxElements)));
  return ret;
}

void *SendProxy_LengthTable(const SendProp *pProp, const void *pStruct, const void *pData, ProxyRecipients *, int) {
  const UtlVectorSendExtra &extra = ExtraOf(pProp);
  extra.m_pAccess->m_EnsureCapacity(const_cast<void *>(pStruct), extra.m_Offset, extra.m_nMaxElements);
  return const_cast<void *>(pData);
}

void SendProxy_UtlVectorLength(const SendProp *pProp, const void *pStruct, const void *, DVariant *pOut, int, int) {
  const UtlVectorSendExtra &extra = ExtraOf(pProp);
  const int count = extra.m_pAccess->m_Count(VectorIn(extra, pStruct));
  pOut->m_Int = count < extra.m_nMaxElements ? count : extra.m_nMaxElements;
}

void SendProxy_UtlVectorElement(const SendProp *pProp, const void *pStruct, const void *, DVariant *pOut,
                                int iElement, int objectID) {
  const UtlVectorSendExtra &extra = ExtraOf(pProp);
  const void *pVector = VectorIn(extra, pStruct);
  const int index = pProp->m_ElementStride;
  if (index < extra.m_pAccess->m_Count(pVector)) {
    const char *pElement = static_cast<const char *>(extra.m_pAccess->m_Base(pVector)) + index * extra.m_ElementSize;
    extra.m_ProxyFn(pProp, pStruct, pElement, pOut, iElement, objectID);
  } else {
    memset(pOut->m_Vector, 0, sizeof(pOut->m_Vector)); // the widest member: the whole value
  }
}

// An element past the vector's count has no object to hand on: its
// sub-table sends nothing, rather than whatever lies in the spare capacity.
void *SendProxy_UtlVectorElement_DataTable(const SendProp *pProp, const void *pStruct, const void *,
                                           ProxyRecipients *pRecipients, int objectID) {
  const UtlVectorSendExtra &extra = ExtraOf(pProp);
  const void *pVector = VectorIn(extra, pStruct);
  const int index = pProp->m_ElementStride;
  if (index >= extra.m_pAccess->m_Count(pVector))
    return nullptr;
  const char *pElement = static_cast<const char *>(extra.m_pAccess->m_Base(pVector)) + index * extra.m_ElementSize;
  return extra.m_DataTableProxyFn(pProp, pStruct, pElement, pRecipients, objectID);
}
