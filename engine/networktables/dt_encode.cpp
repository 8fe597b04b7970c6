// The property codec table.
#include "dt_encode.h"

#include "dt.h"
#include "mathlib/vector.h"

#include <cmath>

namespace {

DTEntityClassNameFn g_EntityClassNameFn = nullptr;

const char *EntityClassName(int objectID) {
  const char *pName = g_EntityClassNameFn ? g_EntityClassNameFn(objectID) : nullptr;
  return pName ? pName : "[unknown]";
}

void CallRecvProxy(PropDecodeState *pState) {
  const RecvProp *pRecv = pState->m_RecvProxyData.m_pRecvProp;
  if (pRecv && pRecv->m_ProxyFn)
    pRecv->m_ProxyFn(&pState->m_RecvProxyData, pState->m_pStruct, pState->m_pOut);
}

void GenericCopyDirect(const SendProp *pSendProp, const RecvProp *pRecvProp, const unsigned char *pSendBase,
                       unsigned char *pRecvBase, int objectID) {
  RecvProxyArgs args;
  args.m_Value.m_Type = DPT_Float;
  pSendProp->m_ProxyFn(pSendProp, pSendBase, pSendBase + pSendProp->GetOffset(), &args.m_Value, 0, objectID);
  args.m_Value.m_Type = pSendProp->m_Type;
  args.m_pRecvProp = pRecvProp;
  args.m_iElement = 0;
  args.m_ObjectID = objectID;
  pRecvProp->m_ProxyFn(&args, pRecvBase, pRecvBase + pRecvProp->GetOffset());
}

void CallSendProxy(const unsigned char *pStruct, DVariant *pVar, const SendProp *pProp) {
  pVar->m_Type = DPT_Float;
  pProp->m_ProxyFn(pProp, pStruct, pStruct + pProp->GetOffset(), pVar, 0, -1);
}

// --- DPT_Int

void Int_Encode(const unsigned char *, DVariant *pVar, const SendProp *pProp, bf_write *pOut, int) {
  if (pProp->m_Flags & SPROP_UNSIGNED)
    pOut->WriteUBitLong(uint32(pVar->m_Int), pProp->m_nBits);
  else
    pOut->WriteSBitLong(pVar->m_Int, pProp->m_nBits);
}
void Int_Decode(PropDecodeState *pState) {
  const SendProp *pProp = pState->m_pProp;
  pState->m_RecvProxyData.m_Value.m_Type = DPT_Int;
  if (pProp->m_Flags & SPROP_UNSIGNED)
    pState->m_RecvProxyData.m_Value.m_Int = int32(pState->m_pIn->ReadUBitLong(pProp->m_nBits));
  else
    pState->m_RecvProxyData.m_Value.m_Int = pState->m_pIn->ReadSBitLong(pProp->m_nBits);
  CallRecvProxy(pState);
}
int Int_CompareEncoded(const SendProp *pProp, bf_read *p1, bf_read *p2) {
  return p1->ReadUBitLong(pProp->m_nBits) != p2->ReadUBitLong(pProp->m_nBits);
}
const char *Int_TypeName() { return "DPT_Int"; }
bool Int_IsZero(const unsigned char *pStruct, DVariant *pVar, const SendProp *pProp) {
  CallSendProxy(pStruct, pVar, pProp);
  return pVar->m_Int == 0;
}
void Int_DecodeZero(PropDecodeState *pState) {
  pState->m_RecvProxyData.m_Value.m_Type = DPT_Int;
  pState->m_RecvProxyData.m_Value.m_Int = 0;
  CallRecvProxy(pState);
}
bool Int_IsEncodedZero(const SendProp *pProp, bf_read *pIn) { return pIn->ReadUBitLong(pProp->m_nBits) == 0; }
// Also serves DPT_Int64: the field is m_nBits wide either way.
void Int_Skip(const SendProp *pProp, bf_read *pIn) { pIn->Seek(pIn->GetNumBitsRead() + pProp->m_nBits); }

// --- DPT_Float

BitCoordKind CoordKind(int flags, int full, int low) {
  if (flags & full)
    return BITCOORD_FULL;
  if (flags & low)
    return BITCOORD_LOWPRECISION;
  return BITCOORD_INTEGRAL;
}
constexpr int COORD_MP_FLAGS = SPROP_COORDINATE_MP | SPROP_COORDINATE_MP_LOW | SPROP_COORDINATE_MP_INT;
constexpr int CELLCOORD_FLAGS = SPROP_CELLCOORD | SPROP_CELLCOORD_LOW | SPROP_CELLCOORD_INT;

void EncodeFloat(const SendProp *pProp, float fVal, bf_write *pOut, int objectID) {
  const int flags = pProp->m_Flags;
  if (flags & SPROP_COORDINATE) {
    pOut->WriteBitCoord(fVal);
  } else if (flags & COORD_MP_FLAGS) {
    pOut->WriteBitCoordMP(fVal, CoordKind(flags, SPROP_COORDINATE_MP, SPROP_COORDINATE_MP_LOW));
  } else if (flags & SPROP_RAWBITS) {
    pOut->WriteFloat(fVal);
  } else if (flags & SPROP_UNIT_NORMAL) {
    pOut->WriteBitNormal(fVal);
  } else if (flags & CELLCOORD_FLAGS) {
    pOut->WriteBitCellCoord(fVal, pProp->m_nBits, CoordKind(flags, SPROP_CELLCOORD, SPROP_CELLCOORD_LOW));
  } else {
    const uint32 maxCode = pProp->m_nBits >= 32 ? 0xFFFFFFFFu : (1u << pProp->m_nBits) - 1;
    uint32 code;
    if (fVal < pProp->m_fLowValue) {
      code = 0;
      if (!(flags & SPROP_OPEN_LOW))
        DataTable_Warning("(class %s): Out-of-range value (%f) in SendPropFloat '%s', clamping.\n",
                          EntityClassName(objectID), double(fVal), pProp->m_pVarName);
    } else if (fVal > pProp->m_fHighValue) {
      code = maxCode;
      if (!(flags & SPROP_OPEN_HIGH))
        DataTable_Warning("%s: Out-of-range value (%f) in SendPropFloat '%s', clamping.\n",
                          EntityClassName(objectID), double(fVal), pProp->m_pVarName);
    } else {
      const float scaled = (fVal - pProp->m_fLowValue) * pProp->m_fHighLowMul;
      const float rounded = std::nearbyintf(scaled); // ties to even in the default mode
      code = rounded <= 0.0f ? 0 : rounded >= float(maxCode) ? maxCode : uint32(rounded);
    }
    pOut->WriteUBitLong(code, pProp->m_nBits);
  }
}

float DecodeFloat(const SendProp *pProp, bf_read *pIn) {
  const int flags = pProp->m_Flags;
  if (flags & SPROP_COORDINATE)
    return pIn->ReadBitCoord();
  if (flags & COORD_MP_FLAGS)
    return pIn->ReadBitCoordMP(CoordKind(flags, SPROP_COORDINATE_MP, SPROP_COORDINATE_MP_LOW));
  if (flags & SPROP_RAWBITS)
    return pIn->ReadFloat();
  if (flags & SPROP_UNIT_NORMAL)
    return pIn->ReadBitNormal();
  if (flags & CELLCOORD_FLAGS)
    return pIn->ReadBitCellCoord(pProp->m_nBits, CoordKind(flags, SPROP_CELLCOORD, SPROP_CELLCOORD_LOW));
  const uint32 code = pIn->ReadUBitLong(pProp->m_nBits);
  const double maxCode = pProp->m_nBits >= 32 ? 4294967295.0 : double((1u << pProp->m_nBits) - 1);
  const float fraction = maxCode > 0 ? float(code / maxCode) : 0.0f;
  return pProp->m_fLowValue + fraction * (pProp->m_fHighValue - pProp->m_fLowValue);
}

// Bits of the fixed-width float forms; 0 for the coordinate forms.
int FixedFloatBits(const SendProp *pProp) {
  const int flags = pProp->m_Flags;
  if (flags & (SPROP_COORDINATE | COORD_MP_FLAGS))
    return 0;
  if (flags & SPROP_RAWBITS)
    return 32;
  if (flags & SPROP_UNIT_NORMAL)
    return NORMAL_FRACTIONAL_BITS + 1;
  if (flags & CELLCOORD_FLAGS)
    return 0;
  return pProp->m_nBits;
}

int CompareFloat(const SendProp *pProp, bf_read *p1, bf_read *p2) {
  const int bits = FixedFloatBits(pProp);
  if (bits == 0)
    return DecodeFloat(pProp, p1) != DecodeFloat(pProp, p2);
  if (bits == 32)
    return p1->ReadUBitLong(32) != p2->ReadUBitLong(32);
  return p1->ReadUBitLong(bits) != p2->ReadUBitLong(bits);
}

void SkipFloat(const SendProp *pProp, bf_read *pIn) {
  if (pProp->m_Flags & SPROP_COORDINATE) {
    const int intFlag = pIn->ReadOneBit();
    const int fracFlag = pIn->ReadOneBit();
    if (intFlag || fracFlag)
      pIn->Seek(pIn->GetNumBitsRead() + 1 + COORD_INTEGER_BITS * intFlag + COORD_FRACTIONAL_BITS * fracFlag);
    return;
  }
  const int bits = FixedFloatBits(pProp);
  if (bits == 0)
    DecodeFloat(pProp, pIn);
  else
    pIn->Seek(pIn->GetNumBitsRead() + bits);
}

void Float_Encode(const unsigned char *, DVariant *pVar, const SendProp *pProp, bf_write *pOut,
                  int objectID) {
  EncodeFloat(pProp, pVar->m_Float, pOut, objectID);
}
void Float_Decode(PropDecodeState *pState) {
  pState->m_RecvProxyData.m_Value.m_Type = DPT_Float;
  pState->m_RecvProxyData.m_Value.m_Float = DecodeFloat(pState->m_pProp, pState->m_pIn);
  CallRecvProxy(pState);
}
const char *Float_TypeName() { return "DPT_Float"; }
bool Float_IsZero(const unsigned char *pStruct, DVariant *pVar, const SendProp *pProp) {
  CallSendProxy(pStruct, pVar, pProp);
  return pVar->m_Float == 0.0f;
}
void Float_DecodeZero(PropDecodeState *pState) {
  pState->m_RecvProxyData.m_Value.m_Type = DPT_Float;
  pState->m_RecvProxyData.m_Value.m_Float = 0.0f;
  CallRecvProxy(pState);
}
bool Float_IsEncodedZero(const SendProp *pProp, bf_read *pIn) { return DecodeFloat(pProp, pIn) == 0.0f; }

// --- DPT_Vector and DPT_VectorXY

void Vector_Encode(const unsigned char *, DVariant *pVar, const SendProp *pProp, bf_write *pOut,
                   int objectID) {
  EncodeFloat(pProp, pVar->m_Vector[0], pOut, objectID);
  EncodeFloat(pProp, pVar->m_Vector[1], pOut, objectID);
  if (pProp->m_Flags & SPROP_UNIT_NORMAL)
    pOut->WriteOneBit(double(pVar->m_Vector[2]) <= -NORMAL_RESOLUTION);
  else
    EncodeFloat(pProp, pVar->m_Vector[2], pOut, objectID);
}
void DecodeVector(const SendProp *pProp, bf_read *pIn, float v[3]) {
  v[0] = DecodeFloat(pProp, pIn);
  v[1] = DecodeFloat(pProp, pIn);
  if (pProp->m_Flags & SPROP_UNIT_NORMAL) {
    const int sign = pIn->ReadOneBit();
    const float xy = v[0] * v[0] + v[1] * v[1];
    v[2] = xy < 1.0f ? std::sqrt(1.0f - xy) : 0.0f;
    if (sign)
      v[2] = -v[2];
  } else {
    v[2] = DecodeFloat(pProp, pIn);
  }
}
void Vector_Decode(PropDecodeState *pState) {
  pState->m_RecvProxyData.m_Value.m_Type = DPT_Vector;
  DecodeVector(pState->m_pProp, pState->m_pIn, pState->m_RecvProxyData.m_Value.m_Vector);
  CallRecvProxy(pState);
}
int Vector_CompareEncoded(const SendProp *pProp, bf_read *p1, bf_read *p2) {
  int diff = CompareFloat(pProp, p1, p2);
  diff |= CompareFloat(pProp, p1, p2);
  if (pProp->m_Flags & SPROP_UNIT_NORMAL)
    diff |= p1->ReadOneBit() != p2->ReadOneBit();
  else
    diff |= CompareFloat(pProp, p1, p2);
  return diff;
}
const char *Vector_TypeName() { return "DPT_Vector"; }
bool Vector_IsZero(const unsigned char *pStruct, DVariant *pVar, const SendProp *pProp) {
  CallSendProxy(pStruct, pVar, pProp);
  return pVar->m_Vector[0] == 0.0f && pVar->m_Vector[1] == 0.0f && pVar->m_Vector[2] == 0.0f;
}
void Vector_DecodeZero(PropDecodeState *pState) {
  pState->m_RecvProxyData.m_Value.m_Type = DPT_Vector;
  pState->m_RecvProxyData.m_Value.m_Vector[0] = pState->m_RecvProxyData.m_Value.m_Vector[1] =
      pState->m_RecvProxyData.m_Value.m_Vector[2] = 0.0f;
  CallRecvProxy(pState);
}
bool Vector_IsEncodedZero(const SendProp *pProp, bf_read *pIn) {
  float v[3];
  DecodeVector(pProp, pIn, v);
  return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f;
}
void Vector_Skip(const SendProp *pProp, bf_read *pIn) {
  SkipFloat(pProp, pIn);
  SkipFloat(pProp, pIn);
  if (pProp->m_Flags & SPROP_UNIT_NORMAL)
    pIn->ReadOneBit();
  else
    SkipFloat(pProp, pIn);
}

void VectorXY_Encode(const unsigned char *, DVariant *pVar, const SendProp *pProp, bf_write *pOut,
                     int objectID) {
  EncodeFloat(pProp, pVar->m_Vector[0], pOut, objectID);
  EncodeFloat(pProp, pVar->m_Vector[1], pOut, objectID);
}
void VectorXY_Decode(PropDecodeState *pState) {
  DVariant &v = pState->m_RecvProxyData.m_Value;
  v.m_Type = DPT_VectorXY;
  v.m_Vector[0] = DecodeFloat(pState->m_pProp, pState->m_pIn);
  v.m_Vector[1] = DecodeFloat(pState->m_pProp, pState->m_pIn);
  CallRecvProxy(pState);
}
int VectorXY_CompareEncoded(const SendProp *pProp, bf_read *p1, bf_read *p2) {
  int diff = CompareFloat(pProp, p1, p2);
  diff |= CompareFloat(pProp, p1, p2);
  return diff;
}
const char *VectorXY_TypeName() { return "DPT_VectorXY"; }
bool VectorXY_IsZero(const unsigned char *pStruct, DVariant *pVar, const SendProp *pProp) {
  CallSendProxy(pStruct, pVar, pProp);
  return pVar->m_Vector[0] == 0.0f && pVar->m_Vector[1] == 0.0f;
}
void VectorXY_DecodeZero(PropDecodeState *pState) {
  pState->m_RecvProxyData.m_Value.m_Type = DPT_VectorXY;
  pState->m_RecvProxyData.m_Value.m_Vector[0] = pState->m_RecvProxyData.m_Value.m_Vector[1] = 0.0f;
  CallRecvProxy(pState);
}
bool VectorXY_IsEncodedZero(const SendProp *pProp, bf_read *pIn) {
  const float x = DecodeFloat(pProp, pIn);
  const float y = DecodeFloat(pProp, pIn);
  return x == 0.0f && y == 0.0f;
}
void VectorXY_Skip(const SendProp *pProp, bf_read *pIn) {
  SkipFloat(pProp, pIn);
  SkipFloat(pProp, pIn);
}

// --- DPT_String

void String_Encode(const unsigned char *, DVariant *pVar, const SendProp *, bf_write *pOut, int) {
  const char *pStr = pVar->m_pString ? pVar->m_pString : "";
  const int len = int(strnlen(pStr, DT_MAX_STRING_BUFFERSIZE - 1));
  pOut->WriteUBitLong(uint32(len), DT_MAX_STRING_BITS);
  pOut->WriteBits(pStr, len * 8);
}
void String_Decode(PropDecodeState *pState) {
  const int len = int(pState->m_pIn->ReadUBitLong(DT_MAX_STRING_BITS)); // at most 511
  pState->m_pIn->ReadBits(pState->m_TempStr, len * 8);
  pState->m_TempStr[len] = 0;
  pState->m_RecvProxyData.m_Value.m_Type = DPT_String;
  pState->m_RecvProxyData.m_Value.m_pString = pState->m_TempStr;
  CallRecvProxy(pState);
}
void SkipBits(bf_read *pIn, int nBits) { pIn->Seek(pIn->GetNumBitsRead() + nBits); }
int String_CompareEncoded(const SendProp *, bf_read *p1, bf_read *p2) {
  const int len1 = int(p1->ReadUBitLong(DT_MAX_STRING_BITS));
  const int len2 = int(p2->ReadUBitLong(DT_MAX_STRING_BITS));
  if (len1 != len2) {
    SkipBits(p1, len1 * 8);
    SkipBits(p2, len2 * 8);
    return 1;
  }
  char a[DT_MAX_STRING_BUFFERSIZE], b[DT_MAX_STRING_BUFFERSIZE];
  p1->ReadBits(a, len1 * 8);
  p2->ReadBits(b, len2 * 8);
  return memcmp(a, b, size_t(len1)) != 0;
}
const char *String_TypeName() { return "DPT_String"; }
bool String_IsZero(const unsigned char *pStruct, DVariant *pVar, const SendProp *pProp) {
  CallSendProxy(pStruct, pVar, pProp);
  return !pVar->m_pString || pVar->m_pString[0] == 0;
}
void String_DecodeZero(PropDecodeState *pState) {
  pState->m_TempStr[0] = 0;
  pState->m_RecvProxyData.m_Value.m_Type = DPT_String;
  pState->m_RecvProxyData.m_Value.m_pString = pState->m_TempStr;
  CallRecvProxy(pState);
}
bool String_IsEncodedZero(const SendProp *, bf_read *pIn) {
  const int len = int(pIn->ReadUBitLong(DT_MAX_STRING_BITS));
  SkipBits(pIn, len * 8);
  return len == 0;
}
void String_Skip(const SendProp *, bf_read *pIn) {
  const int len = int(pIn->ReadUBitLong(DT_MAX_STRING_BITS));
  SkipBits(pIn, len * 8);
}

// --- DPT_Array

int ArrayCount(const unsigned char *pStruct, const SendProp *pProp, int objectID) {
  int n = pProp->m_nElements;
  if (pProp->m_ArrayLengthProxy)
    n = std::min(n, pProp->m_ArrayLengthProxy(pStruct, objectID));
  return std::max(n, 0);
}
void Array_Encode(const unsigned char *pStruct, DVariant *pVar, const SendProp *pProp, bf_write *pOut,
                  int objectID) {
  const SendProp *pTemplate = pProp->m_pArrayProp;
  const int n = ArrayCount(pStruct, pProp, objectID);
  pOut->WriteUBitLong(uint32(n), NumBitsForCount(pProp->m_nElements));
  const unsigned char *pElement = pStruct + pTemplate->GetOffset();
  for (int i = 0; i < n; ++i, pElement += pProp->m_ElementStride) {
    DVariant value;
    pTemplate->m_ProxyFn(pTemplate, pStruct, pElement, &value, i, objectID);
    g_PropTypeCodecs[pTemplate->m_Type].Encode(pStruct, &value, pTemplate, pOut, objectID);
  }
  (void)pVar;
}
// Reads an array's length; a length beyond the element count marks the
// stream bad, so no element lands past the client's array.
int ReadArrayCount(const SendProp *pProp, bf_read *pIn) {
  const int n = int(pIn->ReadUBitLong(NumBitsForCount(pProp->m_nElements)));
  if (n > pProp->m_nElements) {
    pIn->SetOverflowFlag();
    return 0;
  }
  return n;
}
void Array_Decode(PropDecodeState *pState) {
  const SendProp *pProp = pState->m_pProp;
  const SendProp *pTemplate = pProp->m_pArrayProp;
  const RecvProp *pRecvArray = pState->m_RecvProxyData.m_pRecvProp;
  const int n = ReadArrayCount(pProp, pState->m_pIn);
  if (pRecvArray && pRecvArray->m_ArrayLengthProxy)
    pRecvArray->m_ArrayLengthProxy(pState->m_pStruct, pState->m_RecvProxyData.m_ObjectID, n);

  PropDecodeState element;
  element.m_pStruct = pState->m_pStruct;
  element.m_pProp = pTemplate;
  element.m_pIn = pState->m_pIn;
  element.m_RecvProxyData.m_ObjectID = pState->m_RecvProxyData.m_ObjectID;
  const RecvProp *pRecvTemplate = pRecvArray ? pRecvArray->m_pArrayProp : nullptr;
  element.m_RecvProxyData.m_pRecvProp = pRecvTemplate;
  for (int i = 0; i < n; ++i) {
    element.m_RecvProxyData.m_iElement = i;
    if (pRecvTemplate)
      element.m_pOut = static_cast<unsigned char *>(pState->m_pOut) + pRecvTemplate->GetOffset() +
                       i * pRecvArray->m_ElementStride;
    g_PropTypeCodecs[pTemplate->m_Type].Decode(&element);
  }
}
int Array_CompareEncoded(const SendProp *pProp, bf_read *p1, bf_read *p2) {
  const SendProp *pTemplate = pProp->m_pArrayProp;
  const PropTypeCodec &codec = g_PropTypeCodecs[pTemplate->m_Type];
  const int n1 = ReadArrayCount(pProp, p1);
  const int n2 = ReadArrayCount(pProp, p2);
  int diff = n1 != n2;
  const int common = std::min(n1, n2);
  for (int i = 0; i < common; ++i)
    diff |= codec.CompareEncoded(pTemplate, p1, p2);
  for (int i = common; i < n1; ++i)
    codec.Skip(pTemplate, p1);
  for (int i = common; i < n2; ++i)
    codec.Skip(pTemplate, p2);
  return diff;
}
void Array_CopyDirect(const SendProp *pSendProp, const RecvProp *pRecvProp, const unsigned char *pSendBase,
                      unsigned char *pRecvBase, int objectID) {
  const SendProp *pSendTemplate = pSendProp->m_pArrayProp;
  const RecvProp *pRecvTemplate = pRecvProp->m_pArrayProp;
  const int n = std::min(ArrayCount(pSendBase, pSendProp, objectID), pRecvProp->m_nElements);
  if (pRecvProp->m_ArrayLengthProxy)
    pRecvProp->m_ArrayLengthProxy(pRecvBase, objectID, n);
  for (int i = 0; i < n; ++i) {
    RecvProxyArgs args;
    pSendTemplate->m_ProxyFn(pSendTemplate, pSendBase,
                             pSendBase + pSendTemplate->GetOffset() + i * pSendProp->m_ElementStride,
                             &args.m_Value, i, objectID);
    args.m_Value.m_Type = pSendTemplate->m_Type;
    args.m_pRecvProp = pRecvTemplate;
    args.m_iElement = i;
    args.m_ObjectID = objectID;
    pRecvTemplate->m_ProxyFn(&args, pRecvBase,
                             pRecvBase + pRecvTemplate->GetOffset() + i * pRecvProp->m_ElementStride);
  }
}
const char *Array_TypeName() { return "DPT_Array"; }
bool Array_IsZero(const unsigned char *pStruct, DVariant *, const SendProp *pProp) {
  return ArrayCount(pStruct, pProp, -1) == 0;
}
void Array_DecodeZero(PropDecodeState *pState) {
  const RecvProp *pRecvArray = pState->m_RecvProxyData.m_pRecvProp;
  if (pRecvArray && pRecvArray->m_ArrayLengthProxy)
    pRecvArray->m_ArrayLengthProxy(pState->m_pStruct, pState->m_RecvProxyData.m_ObjectID, 0);
}
bool Array_IsEncodedZero(const SendProp *pProp, bf_read *pIn) {
  const SendProp *pTemplate = pProp->m_pArrayProp;
  const int n = ReadArrayCount(pProp, pIn);
  for (int i = 0; i < n; ++i)
    g_PropTypeCodecs[pTemplate->m_Type].IsEncodedZero(pTemplate, pIn);
  return n == 0;
}
void Array_Skip(const SendProp *pProp, bf_read *pIn) {
  const SendProp *pTemplate = pProp->m_pArrayProp;
  const int n = ReadArrayCount(pProp, pIn);
  for (int i = 0; i < n; ++i)
    g_PropTypeCodecs[pTemplate->m_Type].Skip(pTemplate, pIn);
}

// --- DPT_DataTable: never reaches the codec.

const char *DataTable_TypeName() { return "DPT_DataTable"; }

// --- DPT_Int64

void Int64_Encode(const unsigned char *, DVariant *pVar, const SendProp *pProp, bf_write *pOut, int) {
  if (pProp->m_Flags & SPROP_UNSIGNED) {
    const uint64 v = uint64(pVar->m_Int64);
    pOut->WriteUBitLong(uint32(v), 32);
    pOut->WriteUBitLong(uint32(v >> 32), pProp->m_nBits - 32);
  } else {
    const bool bNeg = pVar->m_Int64 < 0;
    const uint64 magnitude = bNeg ? uint64(0) - uint64(pVar->m_Int64) : uint64(pVar->m_Int64);
    pOut->WriteOneBit(bNeg);
    pOut->WriteUBitLong(uint32(magnitude), 32);
    pOut->WriteUBitLong(uint32(magnitude >> 32), pProp->m_nBits - 33);
  }
}
int64 DecodeInt64(const SendProp *pProp, bf_read *pIn) {
  if (pProp->m_Flags & SPROP_UNSIGNED) {
    const uint64 low = pIn->ReadUBitLong(32);
    const uint64 high = pIn->ReadUBitLong(pProp->m_nBits - 32);
    return int64(low | (high << 32));
  }
  const bool bNeg = pIn->ReadOneBit() != 0;
  const uint64 low = pIn->ReadUBitLong(32);
  const uint64 high = pIn->ReadUBitLong(pProp->m_nBits - 33);
  const uint64 magnitude = low | (high << 32);
  return int64(bNeg ? uint64(0) - magnitude : magnitude);
}
void Int64_Decode(PropDecodeState *pState) {
  pState->m_RecvProxyData.m_Value.m_Type = DPT_Int64;
  pState->m_RecvProxyData.m_Value.m_Int64 = DecodeInt64(pState->m_pProp, pState->m_pIn);
  CallRecvProxy(pState);
}
int Int64_CompareEncoded(const SendProp *pProp, bf_read *p1, bf_read *p2) {
  int diff = p1->ReadUBitLong(pProp->m_nBits - 32) != p2->ReadUBitLong(pProp->m_nBits - 32);
  diff |= p1->ReadUBitLong(32) != p2->ReadUBitLong(32);
  return diff;
}
const char *Int64_TypeName() { return "DPT_Int64"; }
bool Int64_IsZero(const unsigned char *pStruct, DVariant *pVar, const SendProp *pProp) {
  CallSendProxy(pStruct, pVar, pProp);
  return pVar->m_Int64 == 0;
}
void Int64_DecodeZero(PropDecodeState *pState) {
  pState->m_RecvProxyData.m_Value.m_Type = DPT_Int64;
  pState->m_RecvProxyData.m_Value.m_Int64 = 0;
  CallRecvProxy(pState);
}
bool Int64_IsEncodedZero(const SendProp *pProp, bf_read *pIn) {
  const uint32 high = pIn->ReadUBitLong(pProp->m_nBits - 32);
  const uint32 low = pIn->ReadUBitLong(32);
  return high == 0 && low == 0;
}

} // namespace

void DataTable_SetEntityClassNameFn(DTEntityClassNameFn fn) { g_EntityClassNameFn = fn; }

const PropTypeCodec g_PropTypeCodecs[DPT_NUMSendPropTypes] = {
    {Int_Encode, Int_Decode, Int_CompareEncoded, GenericCopyDirect, Int_TypeName, Int_IsZero, Int_DecodeZero,
     Int_IsEncodedZero, Int_Skip},
    {Float_Encode, Float_Decode, CompareFloat, GenericCopyDirect, Float_TypeName, Float_IsZero,
     Float_DecodeZero, Float_IsEncodedZero, SkipFloat},
    {Vector_Encode, Vector_Decode, Vector_CompareEncoded, GenericCopyDirect, Vector_TypeName, Vector_IsZero,
     Vector_DecodeZero, Vector_IsEncodedZero, Vector_Skip},
    {VectorXY_Encode, VectorXY_Decode, VectorXY_CompareEncoded, GenericCopyDirect, VectorXY_TypeName,
     VectorXY_IsZero, VectorXY_DecodeZero, VectorXY_IsEncodedZero, VectorXY_Skip},
    {String_Encode, String_Decode, String_CompareEncoded, GenericCopyDirect, String_TypeName, String_IsZero,
     String_DecodeZero, String_IsEncodedZero, String_Skip},
    {Array_Encode, Array_Decode, Array_CompareEncoded, Array_CopyDirect, Array_TypeName, Array_IsZero,
     Array_DecodeZero, Array_IsEncodedZero, Array_Skip},
    {nullptr, nullptr, nullptr, nullptr, DataTable_TypeName, nullptr, nullptr, nullptr, nullptr},
    {Int64_Encode, Int64_Decode, Int64_CompareEncoded, GenericCopyDirect, Int64_TypeName, Int64_IsZero,
     Int64_DecodeZero, Int64_IsEncodedZero, Int_Skip},
};
