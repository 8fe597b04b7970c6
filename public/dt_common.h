// Records shared by the send and receive descriptions of networked entity
// state: the property types, the property flags and DVariant, the value of
// one property on its way between a proxy and the engine's encoders.
//
// The game libraries build their tables statically from these records and the
// engine reads them in place, so the field order and the flag values are part
// of the contract between the modules and must not change.
#pragma once

#include "basis0/platform.h"

#include <cstdio>

// Property types. A type travels in 5 bits in a table description.
enum SendPropType : int32 {
  DPT_Int = 0,
  DPT_Float,
  DPT_Vector,
  DPT_VectorXY,
  DPT_String,
  DPT_Array,
  DPT_DataTable,
  DPT_Int64,
  DPT_NUMSendPropTypes
};

// Property flags; 19 bits are significant (11 in the oldest demo format).
constexpr int SPROP_UNSIGNED = 1 << 0;
constexpr int SPROP_COORDINATE = 1 << 1;
constexpr int SPROP_RAWBITS = 1 << 2;
constexpr int SPROP_OPEN_HIGH = 1 << 3;
constexpr int SPROP_OPEN_LOW = 1 << 4;
constexpr int SPROP_UNIT_NORMAL = 1 << 5;
constexpr int SPROP_EXCLUDE_MARKER = 1 << 6;
constexpr int SPROP_ARRAY_ELEMENT = 1 << 8;
constexpr int SPROP_TABLE_ALWAYS_SENT = 1 << 9;
constexpr int SPROP_TABLE_INLINE = 1 << 11;
constexpr int SPROP_COORDINATE_MP = 1 << 12;
constexpr int SPROP_COORDINATE_MP_LOW = 1 << 13;
constexpr int SPROP_COORDINATE_MP_INT = 1 << 14;
constexpr int SPROP_CELLCOORD = 1 << 15;
constexpr int SPROP_CELLCOORD_LOW = 1 << 16;
constexpr int SPROP_CELLCOORD_INT = 1 << 17;
constexpr int SPROP_FREQUENT = 1 << 18;
constexpr int SPROP_TICK_RELATIVE = 1 << 19;
constexpr int SPROP_NUMFLAGBITS_NETWORKED = 19;
constexpr int SPROP_NUMFLAGBITS_NETWORKED_V2 = 11; // demo protocol 2

// Offset bits 20-22: how the server library reports changes of a vector
// field. Every use of an offset masks these away.
constexpr int SENDPROP_NETWORKVECTOR = 0x100000;
constexpr int SENDPROP_NETWORKVECTORXYZ = 0x200000;
constexpr int SENDPROP_NETWORKVECTORXY_SEPARATEZ = 0x400000;
constexpr int SENDPROP_OFFSET_MASK = 0xFFFFF;

constexpr int DT_DEFAULT_PRIORITY = 128;
constexpr int DT_FREQUENT_PRIORITY = 64;
constexpr int DT_MAX_STRING_BITS = 9;
constexpr int DT_MAX_STRING_BUFFERSIZE = 1 << DT_MAX_STRING_BITS; // 511 bytes and a terminator
constexpr int MAX_ARRAY_ELEMENTS = 1023;
constexpr int MAX_PROP_BITS = 127; // 7 bits in a description

// One property value in transit.
class DVariant {
public:
  DVariant() : m_Int64(0), m_Type(DPT_Float) {}
  explicit DVariant(float val) : m_Int64(0), m_Type(DPT_Float) { m_Float = val; }

  // Text form for diagnostics, in a buffer shared by the calling thread.
  const char *ToString() const {
    static thread_local char text[128];
    switch (m_Type) {
    case DPT_Int:
      snprintf(text, sizeof(text), "%i", m_Int);
      break;
    case DPT_Float:
      snprintf(text, sizeof(text), "%.3f", m_Float);
      break;
    case DPT_Vector:
      snprintf(text, sizeof(text), "(%.3f,%.3f,%.3f)", m_Vector[0], m_Vector[1], m_Vector[2]);
      break;
    case DPT_VectorXY:
      snprintf(text, sizeof(text), "(%.3f,%.3f)", m_Vector[0], m_Vector[1]);
      break;
    case DPT_String:
      return m_pString ? m_pString : "NULL";
    case DPT_Array:
      return "Array";
    case DPT_DataTable:
      return "DataTable";
    case DPT_Int64:
      snprintf(text, sizeof(text), "%lld", static_cast<long long>(m_Int64));
      break;
    default:
      snprintf(text, sizeof(text), "DVariant type %i unknown", static_cast<int>(m_Type));
      break;
    }
    return text;
  }

  union {
    float m_Float;
    int32 m_Int;
    const char *m_pString;
    void *m_pData;
    float m_Vector[3];
    int64 m_Int64;
  };
  SendPropType m_Type;
};
