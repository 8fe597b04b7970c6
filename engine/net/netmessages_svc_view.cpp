// The view and world messages: view entity, angle corrections, decals and
// split-screen users.
#include "basis1/strtools.h"
#include "netmessages_svc.h"
#include "netmessages_svc_local.h"

using namespace svcwire;

namespace {

void WriteAngle(bf_write &buffer, const QAngle &a) {
  buffer.WriteBitAngle(a.x, kAngleBits);
  buffer.WriteBitAngle(a.y, kAngleBits);
  buffer.WriteBitAngle(a.z, kAngleBits);
}

void ReadAngle(bf_read &buffer, QAngle &a) {
  a.x = buffer.ReadBitAngle(kAngleBits);
  a.y = buffer.ReadBitAngle(kAngleBits);
  a.z = buffer.ReadBitAngle(kAngleBits);
}

} // namespace

// ---------------------------------------------------------------- SetView

bool SVC_SetView::WriteToBuffer(bf_write &buffer) {
  buffer.WriteUBitLong(GetType(), NETMSG_TYPE_BITS);
  buffer.WriteUBitLong(m_nEntityIndex, kEntityIndexBits);
  return !buffer.IsOverflowed();
}

bool SVC_SetView::ReadFromBuffer(bf_read &buffer) {
  m_nEntityIndex = int(buffer.ReadUBitLong(kEntityIndexBits));
  return ReadOk(buffer);
}

const char *SVC_SetView::ToString() const {
  Q_snprintf(NetMsg_ToStringBuffer(), NETMSG_TOSTRING_SIZE, "%s: view entity %i", GetName(), m_nEntityIndex);
  return NetMsg_ToStringBuffer();
}

// ---------------------------------------------------------------- FixAngle

bool SVC_FixAngle::WriteToBuffer(bf_write &buffer) {
  buffer.WriteUBitLong(GetType(), NETMSG_TYPE_BITS);
  buffer.WriteOneBit(m_bRelative);
  WriteAngle(buffer, m_Angle);
  return !buffer.IsOverflowed();
}

bool SVC_FixAngle::ReadFromBuffer(bf_read &buffer) {
  m_bRelative = buffer.ReadOneBit() != 0;
  ReadAngle(buffer, m_Angle);
  return ReadOk(buffer);
}

const char *SVC_FixAngle::ToString() const {
  Q_snprintf(NetMsg_ToStringBuffer(), NETMSG_TOSTRING_SIZE, "%s: %s %.1f %.1f %.1f ", GetName(),
             m_bRelative ? "relative" : "absolute", m_Angle.x, m_Angle.y, m_Angle.z);
  return NetMsg_ToStringBuffer();
}

// ---------------------------------------------------------------- CrosshairAngle

bool SVC_CrosshairAngle::WriteToBuffer(bf_write &buffer) {
  buffer.WriteUBitLong(GetType(), NETMSG_TYPE_BITS);
  WriteAngle(buffer, m_Angle);
  return !buffer.IsOverflowed();
}

bool SVC_CrosshairAngle::ReadFromBuffer(bf_read &buffer) {
  ReadAngle(buffer, m_Angle);
  return ReadOk(buffer);
}

const char *SVC_CrosshairAngle::ToString() const {
  Q_snprintf(NetMsg_ToStringBuffer(), NETMSG_TOSTRING_SIZE, "%s: (%.1f %.1f %.1f)", GetName(), m_Angle.x,
             m_Angle.y, m_Angle.z);
  return NetMsg_ToStringBuffer();
}

// ---------------------------------------------------------------- BSPDecal

bool SVC_BSPDecal::WriteToBuffer(bf_write &buffer) {
  buffer.WriteUBitLong(GetType(), NETMSG_TYPE_BITS);
  buffer.WriteBitVec3Coord(m_Pos);
  buffer.WriteUBitLong(m_nDecalTextureIndex, kDecalIndexBits);
  // A world decal (entity 0) spends one bit on the entity and model.
  if (m_nEntityIndex != 0) {
    buffer.WriteOneBit(1);
    buffer.WriteUBitLong(m_nEntityIndex, kEntityIndexBits);
    buffer.WriteUBitLong(m_nModelIndex, kEntityIndexBits);
  } else {
    buffer.WriteOneBit(0);
  }
  buffer.WriteOneBit(m_bLowPriority);
  return !buffer.IsOverflowed();
}

bool SVC_BSPDecal::ReadFromBuffer(bf_read &buffer) {
  buffer.ReadBitVec3Coord(m_Pos);
  m_nDecalTextureIndex = int(buffer.ReadUBitLong(kDecalIndexBits));
  if (buffer.ReadOneBit()) {
    m_nEntityIndex = int(buffer.ReadUBitLong(kEntityIndexBits));
    m_nModelIndex = int(buffer.ReadUBitLong(kEntityIndexBits));
  } else {
    m_nEntityIndex = 0;
    m_nModelIndex = 0;
  }
  m_bLowPriority = buffer.ReadOneBit() != 0;
  return ReadOk(buffer);
}

const char *SVC_BSPDecal::ToString() const {
  Q_snprintf(NetMsg_ToStringBuffer(), NETMSG_TOSTRING_SIZE, "%s: tex %i, ent %i, mod %i lowpriority %i",
             GetName(), m_nDecalTextureIndex, m_nEntityIndex, m_nModelIndex, m_bLowPriority ? 1 : 0);
  return NetMsg_ToStringBuffer();
}

// ---------------------------------------------------------------- SplitScreen

bool SVC_SplitScreen::WriteToBuffer(bf_write &buffer) {
  buffer.WriteUBitLong(GetType(), NETMSG_TYPE_BITS);
  buffer.WriteUBitLong(m_Type, 1);
  if constexpr (kSplitScreenSlotBits > 0)
    buffer.WriteUBitLong(m_nSlot, kSplitScreenSlotBits);
  buffer.WriteUBitLong(m_nPlayerIndex, kEntityIndexBits);
  return !buffer.IsOverflowed();
}

bool SVC_SplitScreen::ReadFromBuffer(bf_read &buffer) {
  m_Type = int(buffer.ReadUBitLong(1));
  m_nSlot = 0;
  if constexpr (kSplitScreenSlotBits > 0)
    m_nSlot = int(buffer.ReadUBitLong(kSplitScreenSlotBits));
  m_nPlayerIndex = int(buffer.ReadUBitLong(kEntityIndexBits));
  return ReadOk(buffer);
}

const char *SVC_SplitScreen::ToString() const {
  Q_snprintf(NetMsg_ToStringBuffer(), NETMSG_TOSTRING_SIZE, "%s: %s slot %d [%d]", GetName(),
             m_Type == MSG_SPLITSCREEN_ADDUSER ? "adduser" : "removeuser", m_nSlot, m_nPlayerIndex);
  return NetMsg_ToStringBuffer();
}
