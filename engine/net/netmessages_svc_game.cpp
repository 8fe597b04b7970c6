// The in-game messages: text, voice, sounds, events, user and entity
// messages, snapshots and paint maps. Most carry an opaque body (see
// netmessages_svc.h); a count that belongs with a body must fit its field,
// or the receiver would parse the body with a wrong count.
#include "basis1/strtools.h"
#include "netmessages_svc.h"
#include "netmessages_svc_local.h"

#include <cstdint>

using namespace svcwire;

namespace {

constexpr int kVoiceLengthBits = 16;
constexpr int kReliableSoundLengthBits = 8;
constexpr int kSoundCountBits = 8;
constexpr int kSoundLengthBits = 16;
constexpr int kUserMessageLengthBits = 12;
constexpr int kEntityMessageLengthBits = 11;
constexpr int kGameEventLengthBits = 11;
constexpr int kPacketEntitiesLengthBits = 20;
constexpr int kTempEntityCountBits = 8;
constexpr int kTempEntitiesLengthBits = 17;

bool FitsUnsigned(int value, int nBits) { return value >= 0 && value <= MaxUnsigned(nBits); }

} // namespace

// ---------------------------------------------------------------- VoiceData

bool SVC_VoiceData::WriteToBuffer(bf_write &buffer) {
  if (!PayloadFits(m_DataOut, MaxUnsigned(kVoiceLengthBits)))
    return false;
  m_nLength = m_DataOut.GetNumBitsWritten();
  buffer.WriteUBitLong(GetType(), NETMSG_TYPE_BITS);
  buffer.WriteByte(m_nFromClient);
  buffer.WriteByte(m_bProximity ? 1 : 0);
  buffer.WriteWord(m_nLength);
  buffer.WriteOneBit(m_bHearing);
  return NetMsg_WritePayload(buffer, m_DataOut);
}

bool SVC_VoiceData::ReadFromBuffer(bf_read &buffer) {
  m_nFromClient = buffer.ReadByte();
  m_bProximity = buffer.ReadByte() != 0;
  m_nLength = buffer.ReadWord();
  m_bHearing = buffer.ReadOneBit() != 0;
  return NetMsg_ReadPayload(buffer, m_nLength, m_DataIn);
}

const char *SVC_VoiceData::ToString() const {
  Q_snprintf(NetMsg_ToStringBuffer(), NETMSG_TOSTRING_SIZE, "%s: client %i, bytes %i", GetName(),
             m_nFromClient, BitsToBytes(m_nLength));
  return NetMsg_ToStringBuffer();
}

// ---------------------------------------------------------------- Print

bool SVC_Print::WriteToBuffer(bf_write &buffer) {
  // The receiver refuses a text its buffer cannot hold, and with it the rest
  // of the packet: such a text is not sent.
  const char *pText = m_szText ? m_szText : " svc_print NULL";
  if (Q_strlen(pText) >= SVC_PRINT_TEXT_SIZE)
    return false;
  buffer.WriteUBitLong(GetType(), NETMSG_TYPE_BITS);
  buffer.WriteString(pText);
  return !buffer.IsOverflowed();
}

bool SVC_Print::ReadFromBuffer(bf_read &buffer) {
  const bool bWhole = buffer.ReadString(m_szTextBuffer, sizeof(m_szTextBuffer));
  m_szText = m_szTextBuffer;
  return bWhole && ReadOk(buffer);
}

const char *SVC_Print::ToString() const {
  Q_snprintf(NetMsg_ToStringBuffer(), NETMSG_TOSTRING_SIZE, "%s: \"%s\"", GetName(), TextOrEmpty(m_szText));
  return NetMsg_ToStringBuffer();
}

// ---------------------------------------------------------------- Sounds

bool SVC_Sounds::WriteToBuffer(bf_write &buffer) {
  // A reliable message holds one sound: no count, and an 8-bit length.
  const int nLengthBits = m_bReliableSound ? kReliableSoundLengthBits : kSoundLengthBits;
  if (!PayloadFits(m_DataOut, MaxUnsigned(nLengthBits)) ||
      (!m_bReliableSound && !FitsUnsigned(m_nNumSounds, kSoundCountBits)))
    return false;
  m_nLength = m_DataOut.GetNumBitsWritten();
  buffer.WriteUBitLong(GetType(), NETMSG_TYPE_BITS);
  buffer.WriteOneBit(m_bReliableSound);
  if (!m_bReliableSound)
    buffer.WriteUBitLong(m_nNumSounds, kSoundCountBits);
  buffer.WriteUBitLong(m_nLength, nLengthBits);
  return NetMsg_WritePayload(buffer, m_DataOut);
}

bool SVC_Sounds::ReadFromBuffer(bf_read &buffer) {
  m_bReliableSound = buffer.ReadOneBit() != 0;
  if (m_bReliableSound) {
    m_nNumSounds = 1;
    m_nLength = int(buffer.ReadUBitLong(kReliableSoundLengthBits));
  } else {
    m_nNumSounds = int(buffer.ReadUBitLong(kSoundCountBits));
    m_nLength = int(buffer.ReadUBitLong(kSoundLengthBits));
  }
  return NetMsg_ReadPayload(buffer, m_nLength, m_DataIn);
}

const char *SVC_Sounds::ToString() const {
  Q_snprintf(NetMsg_ToStringBuffer(), NETMSG_TOSTRING_SIZE, "%s: number %i,%s bytes %i", GetName(),
             m_nNumSounds, m_bReliableSound ? " reliable," : "", BitsToBytes(m_nLength));
  return NetMsg_ToStringBuffer();
}

// ---------------------------------------------------------------- Prefetch

bool SVC_Prefetch::WriteToBuffer(bf_write &buffer) {
  // Only sounds are prefetched, so the kind is not sent.
  buffer.WriteUBitLong(GetType(), NETMSG_TYPE_BITS);
  buffer.WriteUBitLong(m_nSoundIndex, kSoundIndexBits);
  return !buffer.IsOverflowed();
}

bool SVC_Prefetch::ReadFromBuffer(bf_read &buffer) {
  m_fType = SOUND;
  m_nSoundIndex = int(buffer.ReadUBitLong(kSoundIndexBits));
  return ReadOk(buffer);
}

const char *SVC_Prefetch::ToString() const {
  Q_snprintf(NetMsg_ToStringBuffer(), NETMSG_TOSTRING_SIZE, "%s: type %i index %i", GetName(), m_fType,
             m_nSoundIndex);
  return NetMsg_ToStringBuffer();
}

// ---------------------------------------------------------------- GetCvarValue

bool SVC_GetCvarValue::WriteToBuffer(bf_write &buffer) {
  buffer.WriteUBitLong(GetType(), NETMSG_TYPE_BITS);
  buffer.WriteLong(m_iCookie);
  buffer.WriteString(m_szCvarName);
  return !buffer.IsOverflowed();
}

bool SVC_GetCvarValue::ReadFromBuffer(bf_read &buffer) {
  m_iCookie = buffer.ReadLong();
  buffer.ReadString(m_szCvarNameBuffer, sizeof(m_szCvarNameBuffer));
  m_szCvarName = m_szCvarNameBuffer;
  return ReadOk(buffer);
}

const char *SVC_GetCvarValue::ToString() const {
  Q_snprintf(NetMsg_ToStringBuffer(), NETMSG_TOSTRING_SIZE, "%s: cvar: %s, cookie: %d", GetName(),
             TextOrEmpty(m_szCvarName), m_iCookie);
  return NetMsg_ToStringBuffer();
}

// ---------------------------------------------------------------- UserMessage

bool SVC_UserMessage::WriteToBuffer(bf_write &buffer) {
  if (!PayloadFits(m_DataOut, MaxUnsigned(kUserMessageLengthBits)))
    return false;
  m_nLength = m_DataOut.GetNumBitsWritten();
  buffer.WriteUBitLong(GetType(), NETMSG_TYPE_BITS);
  buffer.WriteByte(m_nMsgType);
  buffer.WriteUBitLong(m_nLength, kUserMessageLengthBits);
  return NetMsg_WritePayload(buffer, m_DataOut);
}

bool SVC_UserMessage::ReadFromBuffer(bf_read &buffer) {
  m_nMsgType = buffer.ReadByte();
  m_nLength = int(buffer.ReadUBitLong(kUserMessageLengthBits));
  return NetMsg_ReadPayload(buffer, m_nLength, m_DataIn);
}

const char *SVC_UserMessage::ToString() const {
  Q_snprintf(NetMsg_ToStringBuffer(), NETMSG_TOSTRING_SIZE, "%s(%s): bytes %i", GetName(),
             TextOrEmpty(m_szName), BitsToBytes(m_nLength));
  return NetMsg_ToStringBuffer();
}

// ---------------------------------------------------------------- EntityMessage

bool SVC_EntityMessage::WriteToBuffer(bf_write &buffer) {
  if (!PayloadFits(m_DataOut, MaxUnsigned(kEntityMessageLengthBits)))
    return false;
  m_nLength = m_DataOut.GetNumBitsWritten();
  buffer.WriteUBitLong(GetType(), NETMSG_TYPE_BITS);
  buffer.WriteUBitLong(m_nEntityIndex, kEntityIndexBits);
  buffer.WriteUBitLong(m_nClassID, kClassIdBits);
  buffer.WriteUBitLong(m_nLength, kEntityMessageLengthBits);
  return NetMsg_WritePayload(buffer, m_DataOut);
}

bool SVC_EntityMessage::ReadFromBuffer(bf_read &buffer) {
  m_nEntityIndex = int(buffer.ReadUBitLong(kEntityIndexBits));
  m_nClassID = int(buffer.ReadUBitLong(kClassIdBits));
  m_nLength = int(buffer.ReadUBitLong(kEntityMessageLengthBits));
  return NetMsg_ReadPayload(buffer, m_nLength, m_DataIn);
}

const char *SVC_EntityMessage::ToString() const {
  Q_snprintf(NetMsg_ToStringBuffer(), NETMSG_TOSTRING_SIZE, "%s: entity %i, class %i, bytes %i", GetName(),
             m_nEntityIndex, m_nClassID, BitsToBytes(m_nLength));
  return NetMsg_ToStringBuffer();
}

// ---------------------------------------------------------------- GameEvent

bool SVC_GameEvent::WriteToBuffer(bf_write &buffer) {
  if (!PayloadFits(m_DataOut, MaxUnsigned(kGameEventLengthBits)))
    return false;
  m_nLength = m_DataOut.GetNumBitsWritten();
  buffer.WriteUBitLong(GetType(), NETMSG_TYPE_BITS);
  buffer.WriteUBitLong(m_nLength, kGameEventLengthBits);
  return NetMsg_WritePayload(buffer, m_DataOut);
}

bool SVC_GameEvent::ReadFromBuffer(bf_read &buffer) {
  m_nLength = int(buffer.ReadUBitLong(kGameEventLengthBits));
  return NetMsg_ReadPayload(buffer, m_nLength, m_DataIn);
}

const char *SVC_GameEvent::ToString() const {
  Q_snprintf(NetMsg_ToStringBuffer(), NETMSG_TOSTRING_SIZE, "%s: bytes %i", GetName(),
             BitsToBytes(m_nLength));
  return NetMsg_ToStringBuffer();
}

// ---------------------------------------------------------------- PacketEntities

bool SVC_PacketEntities::WriteToBuffer(bf_write &buffer) {
  if (!FitsUnsigned(m_nUpdatedEntries, kEntityIndexBits) ||
      !PayloadFits(m_DataOut, MaxUnsigned(kPacketEntitiesLengthBits)))
    return false;
  m_nLength = m_DataOut.GetNumBitsWritten();
  buffer.WriteUBitLong(GetType(), NETMSG_TYPE_BITS);
  buffer.WriteUBitLong(m_nMaxEntries, kEntityIndexBits);
  buffer.WriteOneBit(m_bIsDelta);
  if (m_bIsDelta)
    buffer.WriteLong(m_nDeltaFrom);
  buffer.WriteUBitLong(m_nBaseline, 1);
  buffer.WriteUBitLong(m_nUpdatedEntries, kEntityIndexBits);
  buffer.WriteUBitLong(m_nLength, kPacketEntitiesLengthBits);
  buffer.WriteOneBit(m_bUpdateBaseline);
  return NetMsg_WritePayload(buffer, m_DataOut);
}

bool SVC_PacketEntities::ReadFromBuffer(bf_read &buffer) {
  m_nMaxEntries = int(buffer.ReadUBitLong(kEntityIndexBits));
  m_bIsDelta = buffer.ReadOneBit() != 0;
  m_nDeltaFrom = m_bIsDelta ? buffer.ReadLong() : -1;
  m_nBaseline = int(buffer.ReadUBitLong(1));
  m_nUpdatedEntries = int(buffer.ReadUBitLong(kEntityIndexBits));
  m_nLength = int(buffer.ReadUBitLong(kPacketEntitiesLengthBits));
  m_bUpdateBaseline = buffer.ReadOneBit() != 0;
  return NetMsg_ReadPayload(buffer, m_nLength, m_DataIn);
}

const char *SVC_PacketEntities::ToString() const {
  Q_snprintf(NetMsg_ToStringBuffer(), NETMSG_TOSTRING_SIZE, "%s: delta %i, max %i, changed %i,%s bytes %i",
             GetName(), m_nDeltaFrom, m_nMaxEntries, m_nUpdatedEntries,
             m_bUpdateBaseline ? " BL update," : "", BitsToBytes(m_nLength));
  return NetMsg_ToStringBuffer();
}

// ---------------------------------------------------------------- TempEntities

bool SVC_TempEntities::WriteToBuffer(bf_write &buffer) {
  if (!FitsUnsigned(m_nNumEntries, kTempEntityCountBits) ||
      !PayloadFits(m_DataOut, MaxUnsigned(kTempEntitiesLengthBits)))
    return false;
  m_nLength = m_DataOut.GetNumBitsWritten();
  buffer.WriteUBitLong(GetType(), NETMSG_TYPE_BITS);
  buffer.WriteUBitLong(m_nNumEntries, kTempEntityCountBits);
  buffer.WriteUBitLong(m_nLength, kTempEntitiesLengthBits);
  return NetMsg_WritePayload(buffer, m_DataOut);
}

bool SVC_TempEntities::ReadFromBuffer(bf_read &buffer) {
  m_nNumEntries = int(buffer.ReadUBitLong(kTempEntityCountBits));
  m_nLength = int(buffer.ReadUBitLong(kTempEntitiesLengthBits));
  return NetMsg_ReadPayload(buffer, m_nLength, m_DataIn);
}

const char *SVC_TempEntities::ToString() const {
  Q_snprintf(NetMsg_ToStringBuffer(), NETMSG_TOSTRING_SIZE, "%s: number %i, bytes %i", GetName(),
             m_nNumEntries, BitsToBytes(m_nLength));
  return NetMsg_ToStringBuffer();
}

// ---------------------------------------------------------------- PaintmapData

bool SVC_PaintmapData::WriteToBuffer(bf_write &buffer) {
  if (!PayloadFits(m_DataOut, INT32_MAX))
    return false;
  m_nLength = m_DataOut.GetNumBitsWritten();
  buffer.WriteUBitLong(GetType(), NETMSG_TYPE_BITS);
  buffer.WriteLong(m_nLength);
  return NetMsg_WritePayload(buffer, m_DataOut);
}

bool SVC_PaintmapData::ReadFromBuffer(bf_read &buffer) {
  m_nLength = buffer.ReadLong();
  return NetMsg_ReadPayload(buffer, m_nLength, m_DataIn); // a negative length is refused there
}

const char *SVC_PaintmapData::ToString() const {
  Q_snprintf(NetMsg_ToStringBuffer(), NETMSG_TOSTRING_SIZE, "%s: bytes %i", GetName(),
             BitsToBytes(m_nLength));
  return NetMsg_ToStringBuffer();
}
