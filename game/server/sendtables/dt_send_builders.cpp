// The send-property builders: each fills one record as the engine's
// flattening and encoders expect it.
#include "sendtables/dt_send_builders.h"

#include "basis0/dbg.h"

namespace {

const char *TypeName(SendPropType type) {
  switch (type) {
  case DPT_Int:
    return "integer";
  case DPT_Float:
    return "float";
  case DPT_Vector:
  case DPT_VectorXY:
    return "vector";
  case DPT_Int64:
    return "64-bit integer";
  default:
    return "other";
  }
}

// A table is built while the library loads: a property the engine could
// only mis-encode ends the process there, naming it.
const SendProp &Checked(const SendProp &prop, const char *pBuilder) {
  if (!SendProp_BitsEncodable(prop))
    Error("SendProp%s( %s ): %d bits do not fit a %s property.\n", pBuilder, prop.m_pVarName ? prop.m_pVarName : "",
          prop.m_nBits, TypeName(prop.m_Type));
  return prop;
}

// 1 << bits as a float, for the bit counts a quantised float may have.
float StepCount(int nBits) { return float(uint32(1) << nBits); }
bool Quantisable(int nBits) { return nBits >= 1 && nBits <= 31; }

} // namespace

float AssignRangeMultiplier(int nBits, double range) {
  uint32 iHighValue;
  if (nBits == 32)
    iHighValue = 0xFFFFFFFE;
  else
    iHighValue = (nBits > 0 && nBits < 32) ? (uint32(1) << nBits) - 1 : 0;

  // (unsigned)(m × range) of the check, without converting a value that an
  // unsigned cannot hold.
  auto fits = [iHighValue, range](float m) {
    const double product = double(m) * range;
    return product >= 0.0 && product < 4294967296.0 && uint32(product) <= iHighValue &&
           product <= double(iHighValue);
  };

  // A range too small to divide by takes the whole code range.
  const bool bTiny = float(range < 0 ? -range : range) <= 0.001f;
  float fHighLowMul = bTiny ? float(iHighValue) : float(double(iHighValue) / range);
  if (fits(fHighLowMul))
    return fHighLowMul;

  static const float multipliers[] = {0.9999f, 0.99f, 0.9f, 0.8f, 0.7f};
  for (float f : multipliers) {
    fHighLowMul = (bTiny ? float(iHighValue) : float(double(iHighValue) / range)) * f;
    if (fits(fHighLowMul))
      return fHighLowMul;
  }
  return 0.0f;
}

SendProp SendPropInt(const char *pVarName, int offset, int sizeofVar, int nBits, int flags, SendValueProxy varProxy,
                     int priority) {
  if (!varProxy) {
    switch (sizeofVar) {
    case 2:
      varProxy = SendProxy_Int16ToInt32;
      break;
    case 4:
      varProxy = SendProxy_Int32ToInt32;
      break;
    case 8:
      varProxy = SendProxy_Int64ToInt64;
      break;
    default:
      varProxy = SendProxy_Int8ToInt32;
      break;
    }
  }
  if (flags & SPROP_UNSIGNED) {
    if (varProxy == SendProxy_Int8ToInt32)
      varProxy = SendProxy_UInt8ToInt32;
    else if (varProxy == SendProxy_Int16ToInt32)
      varProxy = SendProxy_UInt16ToInt32;
  }

  SendProp ret;
  ret.m_Type = sizeofVar == 8 ? DPT_Int64 : DPT_Int;
  ret.m_pVarName = pVarName;
  ret.m_Offset = offset;
  ret.m_nBits = nBits > 0 ? nBits : sizeofVar * 8;
  ret.m_Flags = flags;
  ret.m_ProxyFn = varProxy;
  ret.m_priority = uint8(priority);
  return Checked(ret, "Int");
}

SendProp SendPropFloat(const char *pVarName, int offset, int, int nBits, int flags, float fLowValue,
                       float fHighValue, SendValueProxy varProxy, int priority) {
  SendProp ret;
  if (nBits <= 0 || nBits == 32) {
    flags |= SPROP_RAWBITS;
    fLowValue = 0.0f;
    fHighValue = 0.0f;
  } else if (Quantisable(nBits)) {
    if (fHighValue == SENDPROP_HIGH_DEFAULT)
      fHighValue = StepCount(nBits);
    if (flags & SPROP_OPEN_HIGH)
      fHighValue -= (fHighValue - fLowValue) / StepCount(nBits);
    else if (flags & SPROP_OPEN_LOW)
      fLowValue += (fHighValue - fLowValue) / StepCount(nBits);
    ret.m_fHighLowMul = AssignRangeMultiplier(nBits, double(fHighValue) - double(fLowValue));
  }

  ret.m_Type = DPT_Float;
  ret.m_pVarName = pVarName;
  ret.m_Offset = offset;
  ret.m_nBits = (flags & SPROP_NUMBITS_IGNORED) ? 0 : nBits;
  ret.m_Flags = flags;
  ret.m_fLowValue = fLowValue;
  ret.m_fHighValue = fHighValue;
  ret.m_ProxyFn = varProxy;
  ret.m_priority = uint8(priority);

  if ((offset & SENDPROP_NETWORKVECTOR) &&
      !(offset & (SENDPROP_NETWORKVECTORXYZ | SENDPROP_NETWORKVECTORXY_SEPARATEZ)))
    Error("SendPropFloat( %s ) is referencing a CNetworkVector, but must be referencing a CNetworkVectorXYZ or "
          "CNetworkVectorXY_SeparateZ",
          pVarName);
  return Checked(ret, "Float");
}

SendProp SendPropVector(const char *pVarName, int offset, int, int nBits, int flags, float fLowValue,
                        float fHighValue, SendValueProxy varProxy, int priority) {
  if (nBits == 32)
    flags |= SPROP_RAWBITS;

  SendProp ret;
  ret.m_Type = DPT_Vector;
  ret.m_pVarName = pVarName;
  ret.m_Offset = offset;
  ret.m_nBits = (flags & SPROP_NUMBITS_IGNORED) ? 0 : nBits;
  ret.m_Flags = flags;
  ret.m_fLowValue = fLowValue;
  ret.m_fHighValue = fHighValue;
  ret.m_fHighLowMul = AssignRangeMultiplier(nBits, double(fHighValue) - double(fLowValue));
  ret.m_ProxyFn = varProxy;
  ret.m_priority = uint8(priority);
  return Checked(ret, "Vector");
}

namespace {

SendProp AngleProp(SendPropType type, const char *pVarName, int offset, int nBits, int flags,
                   SendValueProxy varProxy, int priority) {
  if (nBits == 32)
    flags |= SPROP_RAWBITS;
  flags |= SPROP_OPEN_HIGH;

  SendProp ret;
  ret.m_fLowValue = 0.0f;
  ret.m_fHighValue = 360.0f;
  if (!(flags & SPROP_RAWBITS) && nBits >= 0 && nBits <= 31) {
    const float step = 360.0f / float(uint32(1) << nBits);
    if (flags & SPROP_OPEN_LOW)
      ret.m_fLowValue = step;
    else
      ret.m_fHighValue = 360.0f - step;
  }
  ret.m_fHighLowMul = AssignRangeMultiplier(nBits, double(ret.m_fHighValue) - double(ret.m_fLowValue));
  ret.m_Type = type;
  ret.m_pVarName = pVarName;
  ret.m_Offset = offset;
  ret.m_nBits = nBits; // kept even for the encodings that ignore it
  ret.m_Flags = flags;
  ret.m_ProxyFn = varProxy;
  ret.m_priority = uint8(priority);
  return ret;
}

} // namespace

SendProp SendPropAngle(const char *pVarName, int offset, int, int nBits, int flags, SendValueProxy varProxy,
                       int priority) {
  return Checked(AngleProp(DPT_Float, pVarName, offset, nBits, flags, varProxy, priority), "Angle");
}

SendProp SendPropQAngles(const char *pVarName, int offset, int, int nBits, int flags, SendValueProxy varProxy,
                         int priority) {
  return Checked(AngleProp(DPT_Vector, pVarName, offset, nBits, flags, varProxy, priority), "QAngles");
}

SendProp SendPropString(const char *pVarName, int offset, int, int flags, SendValueProxy varProxy, int priority) {
  SendProp ret;
  ret.m_Type = DPT_String;
  ret.m_pVarName = pVarName;
  ret.m_Offset = offset;
  ret.m_nBits = 0;
  ret.m_Flags = flags;
  ret.m_ProxyFn = varProxy;
  ret.m_priority = uint8(priority);
  return ret;
}

SendProp SendPropDataTable(const char *pVarName, int offset, SendTable *pTable, SendTableProxy varProxy,
                           int priority) {
  SendProp ret;
  ret.m_Type = DPT_DataTable;
  ret.m_pVarName = pVarName;
  ret.m_Offset = offset;
  ret.m_pDataTable = pTable;
  ret.m_DataTableProxyFn = varProxy;
  ret.m_priority = uint8(priority);
  // A proxy that hands on the member itself never filters recipients; at
  // offset 0 the sub-table is the object's own and is flattened into it.
  if (IsStandardDataTableProxy(varProxy))
    ret.m_Flags = SPROP_TABLE_ALWAYS_SENT;
  if (varProxy == SendProxy_DataTableToDataTable && offset == 0)
    ret.m_Flags = SPROP_TABLE_INLINE;
  return ret;
}

SendProp SendPropArray(int elementCount, int elementStride, const char *pName, SendArrayLengthProxy arrayLengthProxy,
                       int priority) {
  SendProp ret;
  ret.m_Type = DPT_Array;
  ret.m_nElements = elementCount;
  ret.m_ElementStride = elementStride;
  ret.m_pVarName = pName;
  ret.m_ProxyFn = SendProxy_Empty;
  ret.m_ArrayLengthProxy = arrayLengthProxy;
  ret.m_priority = uint8(priority);
  return ret;
}

SendProp SendPropExclude(const char *pDataTableName, const char *pPropName) {
  SendProp ret;
  ret.m_Type = DPT_Int;
  ret.m_pExcludeDTName = pDataTableName;
  ret.m_pVarName = pPropName;
  ret.m_Flags = SPROP_EXCLUDE_MARKER;
  ret.m_priority = DT_DEFAULT_PRIORITY;
  return ret;
}
