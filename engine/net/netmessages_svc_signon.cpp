// The sign-on messages: server information, class and table descriptions,
// string tables, voice set-up, the event list and the pause state.
#include "basis1/strtools.h"
#include "netmessages_svc.h"
#include "netmessages_svc_local.h"

#include <cstdint>

using namespace svcwire;

namespace {

constexpr int kStringTableLengthBits = 20;
constexpr int kUserDataSizeBits = 12;
constexpr int kUserDataBitsBits = 4;
constexpr int kEventListLengthBits = 20;

} // namespace

// ---------------------------------------------------------------- ServerInfo

bool SVC_ServerInfo::WriteToBuffer(bf_write &buffer) {
  buffer.WriteUBitLong(GetType(), NETMSG_TYPE_BITS);
  buffer.WriteShort(m_nProtocol);
  buffer.WriteLong(m_nServerCount);
  buffer.WriteOneBit(m_bIsRelay);
  buffer.WriteOneBit(m_bIsDedicated);
  buffer.WriteULong(m_nClientCRC);
  buffer.WriteULong(m_nStringTableCRC);
  buffer.WriteWord(m_nMaxClasses);
  buffer.WriteULong(m_nMapCRC);
  buffer.WriteByte(m_nPlayerSlot);
  buffer.WriteByte(m_nMaxClients);
  buffer.WriteFloat(m_fTickInterval);
  buffer.WriteChar(m_cOS);
  buffer.WriteString(m_szGameDir);
  buffer.WriteString(m_szMapName);
  buffer.WriteString(m_szSkyName);
  buffer.WriteString(m_szHostName);
  return !buffer.IsOverflowed();
}

bool SVC_ServerInfo::ReadFromBuffer(bf_read &buffer) {
  m_nProtocol = buffer.ReadShort();
  m_nServerCount = buffer.ReadLong();
  m_bIsRelay = buffer.ReadOneBit() != 0;
  m_bIsDedicated = buffer.ReadOneBit() != 0;
  m_nClientCRC = buffer.ReadULong();
  m_nStringTableCRC = buffer.ReadULong();
  m_nMaxClasses = buffer.ReadWord();
  m_nMapCRC = buffer.ReadULong();
  m_nPlayerSlot = buffer.ReadByte();
  m_nMaxClients = buffer.ReadByte();
  m_fTickInterval = buffer.ReadFloat();
  m_cOS = char(buffer.ReadChar());
  buffer.ReadString(m_szGameDir, sizeof(m_szGameDir));
  buffer.ReadString(m_szMapName, sizeof(m_szMapName));
  buffer.ReadString(m_szSkyName, sizeof(m_szSkyName));
  buffer.ReadString(m_szHostName, sizeof(m_szHostName));
  return ReadOk(buffer);
}

const char *SVC_ServerInfo::ToString() const {
  Q_snprintf(NetMsg_ToStringBuffer(), NETMSG_TOSTRING_SIZE, "%s: game \"%s\", map \"%s\", max %i", GetName(),
             m_szGameDir, m_szMapName, m_nMaxClients);
  return NetMsg_ToStringBuffer();
}

// ---------------------------------------------------------------- SendTable

bool SVC_SendTable::WriteToBuffer(bf_write &buffer) {
  if (!PayloadFits(m_DataOut, INT16_MAX))
    return false;
  m_nLength = m_DataOut.GetNumBitsWritten();
  buffer.WriteUBitLong(GetType(), NETMSG_TYPE_BITS);
  buffer.WriteOneBit(m_bNeedsDecoder);
  buffer.WriteShort(m_nLength);
  return NetMsg_WritePayload(buffer, m_DataOut);
}

bool SVC_SendTable::ReadFromBuffer(bf_read &buffer) {
  m_bNeedsDecoder = buffer.ReadOneBit() != 0;
  m_nLength = buffer.ReadShort();
  return NetMsg_ReadPayload(buffer, m_nLength, m_DataIn);
}

const char *SVC_SendTable::ToString() const {
  Q_snprintf(NetMsg_ToStringBuffer(), NETMSG_TOSTRING_SIZE, "%s: needs Decoder %s,bytes %i", GetName(),
             m_bNeedsDecoder ? "yes" : "no", BitsToBytes(m_nLength));
  return NetMsg_ToStringBuffer();
}

// ---------------------------------------------------------------- ClassInfo

bool SVC_ClassInfo::WriteToBuffer(bf_write &buffer) {
  const int nClasses = m_bCreateOnClient ? m_nNumServerClasses : m_Classes.Count();
  // The count sets the id width and the number of records: it must travel intact.
  if (nClasses > INT16_MAX)
    return false;
  m_nNumServerClasses = nClasses;
  buffer.WriteUBitLong(GetType(), NETMSG_TYPE_BITS);
  buffer.WriteShort(nClasses);
  buffer.WriteOneBit(m_bCreateOnClient);
  if (!m_bCreateOnClient) {
    const int nIdBits = nClasses > 0 ? BitsFor(nClasses) : 1;
    for (const class_t &c : m_Classes) {
      buffer.WriteUBitLong(c.classID, nIdBits);
      buffer.WriteString(c.classname);
      buffer.WriteString(c.datatablename);
    }
  }
  return !buffer.IsOverflowed();
}

bool SVC_ClassInfo::ReadFromBuffer(bf_read &buffer) {
  m_Classes.RemoveAll();
  m_nNumServerClasses = buffer.ReadShort();
  m_bCreateOnClient = buffer.ReadOneBit() != 0;
  if (!ReadOk(buffer))
    return false;
  if (m_nNumServerClasses < 1) {
    Warning("SVC_ClassInfo::ReadFromBuffer:  bad numserverclasses %d\n", m_nNumServerClasses);
    return false;
  }
  if (m_bCreateOnClient)
    return true;
  const int nIdBits = BitsFor(m_nNumServerClasses);
  // Every record takes at least its id and two terminators: a count the
  // packet cannot hold is refused before anything is allocated.
  if (int64_t(m_nNumServerClasses) * (nIdBits + 16) > buffer.GetNumBitsLeft())
    return false;
  m_Classes.EnsureCapacity(m_nNumServerClasses);
  for (int i = 0; i < m_nNumServerClasses; ++i) {
    class_t &c = m_Classes[m_Classes.AddToTail()];
    c.classID = int(buffer.ReadUBitLong(nIdBits));
    buffer.ReadString(c.classname, sizeof(c.classname));
    buffer.ReadString(c.datatablename, sizeof(c.datatablename));
  }
  return ReadOk(buffer);
}

const char *SVC_ClassInfo::ToString() const {
  Q_snprintf(NetMsg_ToStringBuffer(), NETMSG_TOSTRING_SIZE, "%s: num %i, %s", GetName(), m_nNumServerClasses,
             m_bCreateOnClient ? "use client classes" : "full update");
  return NetMsg_ToStringBuffer();
}

// ---------------------------------------------------------------- SetPause

bool SVC_SetPause::WriteToBuffer(bf_write &buffer) {
  buffer.WriteUBitLong(GetType(), NETMSG_TYPE_BITS);
  buffer.WriteOneBit(m_bPaused);
  return !buffer.IsOverflowed();
}

bool SVC_SetPause::ReadFromBuffer(bf_read &buffer) {
  m_bPaused = buffer.ReadOneBit() != 0;
  return ReadOk(buffer);
}

const char *SVC_SetPause::ToString() const {
  Q_snprintf(NetMsg_ToStringBuffer(), NETMSG_TOSTRING_SIZE, "%s: %s", GetName(),
             m_bPaused ? "paused" : "unpaused");
  return NetMsg_ToStringBuffer();
}

// ---------------------------------------------------------------- CreateStringTable

bool SVC_CreateStringTable::WriteToBuffer(bf_write &buffer) {
  // The maximum sets the width of the entry count, and the user-data fields
  // would be cut to their widths: refuse what cannot travel intact.
  if (m_nMaxEntries < 1 || m_nMaxEntries > UINT16_MAX || m_nNumEntries < 0 || m_nNumEntries > m_nMaxEntries)
    return false;
  if (m_bUserDataFixedSize &&
      (m_nUserDataSize < 0 || m_nUserDataSize > MaxUnsigned(kUserDataSizeBits) || m_nUserDataSizeBits < 0 ||
       m_nUserDataSizeBits > MaxUnsigned(kUserDataBitsBits)))
    return false;
  if (!PayloadFits(m_DataOut, MaxUnsigned(kStringTableLengthBits)))
    return false;
  m_nLength = m_DataOut.GetNumBitsWritten();
  buffer.WriteUBitLong(GetType(), NETMSG_TYPE_BITS);
  buffer.WriteString(m_szTableName);
  buffer.WriteWord(m_nMaxEntries);
  buffer.WriteUBitLong(m_nNumEntries, BitsFor(m_nMaxEntries));
  buffer.WriteUBitLong(m_nLength, kStringTableLengthBits);
  buffer.WriteOneBit(m_bUserDataFixedSize);
  if (m_bUserDataFixedSize) {
    buffer.WriteUBitLong(m_nUserDataSize, kUserDataSizeBits);
    buffer.WriteUBitLong(m_nUserDataSizeBits, kUserDataBitsBits);
  }
  buffer.WriteOneBit(m_bDataCompressed);
  buffer.WriteOneBit(m_bIsFilenames);
  return NetMsg_WritePayload(buffer, m_DataOut);
}

bool SVC_CreateStringTable::ReadFromBuffer(bf_read &buffer) {
  buffer.ReadString(m_szTableNameBuffer, sizeof(m_szTableNameBuffer));
  m_szTableName = m_szTableNameBuffer;
  m_nMaxEntries = buffer.ReadWord();
  if (!ReadOk(buffer) || m_nMaxEntries < 1)
    return false;
  m_nNumEntries = int(buffer.ReadUBitLong(BitsFor(m_nMaxEntries)));
  m_nLength = int(buffer.ReadUBitLong(kStringTableLengthBits));
  m_bUserDataFixedSize = buffer.ReadOneBit() != 0;
  if (m_bUserDataFixedSize) {
    m_nUserDataSize = int(buffer.ReadUBitLong(kUserDataSizeBits));
    m_nUserDataSizeBits = int(buffer.ReadUBitLong(kUserDataBitsBits));
  } else {
    m_nUserDataSize = 0;
    m_nUserDataSizeBits = 0;
  }
  m_bDataCompressed = buffer.ReadOneBit() != 0;
  m_bIsFilenames = buffer.ReadOneBit() != 0;
  if (m_nNumEntries > m_nMaxEntries)
    return false;
  return NetMsg_ReadPayload(buffer, m_nLength, m_DataIn);
}

const char *SVC_CreateStringTable::ToString() const {
  Q_snprintf(NetMsg_ToStringBuffer(), NETMSG_TOSTRING_SIZE,
             "%s: table %s, entries %i, bytes %i userdatasize %i userdatabits %i", GetName(),
             TextOrEmpty(m_szTableName), m_nNumEntries, BitsToBytes(m_nLength), m_nUserDataSize,
             m_nUserDataSizeBits);
  return NetMsg_ToStringBuffer();
}

// ---------------------------------------------------------------- UpdateStringTable

bool SVC_UpdateStringTable::WriteToBuffer(bf_write &buffer) {
  if (m_nChangedEntries < 0 || m_nChangedEntries > UINT16_MAX ||
      !PayloadFits(m_DataOut, MaxUnsigned(kStringTableLengthBits)))
    return false;
  m_nLength = m_DataOut.GetNumBitsWritten();
  buffer.WriteUBitLong(GetType(), NETMSG_TYPE_BITS);
  buffer.WriteUBitLong(m_nTableID, kTableIdBits);
  // One changed entry, the usual case, costs a single bit.
  if (m_nChangedEntries == 1) {
    buffer.WriteOneBit(0);
  } else {
    buffer.WriteOneBit(1);
    buffer.WriteWord(m_nChangedEntries);
  }
  buffer.WriteUBitLong(m_nLength, kStringTableLengthBits);
  return NetMsg_WritePayload(buffer, m_DataOut);
}

bool SVC_UpdateStringTable::ReadFromBuffer(bf_read &buffer) {
  m_nTableID = int(buffer.ReadUBitLong(kTableIdBits));
  m_nChangedEntries = buffer.ReadOneBit() ? buffer.ReadWord() : 1;
  m_nLength = int(buffer.ReadUBitLong(kStringTableLengthBits));
  return NetMsg_ReadPayload(buffer, m_nLength, m_DataIn);
}

const char *SVC_UpdateStringTable::ToString() const {
  Q_snprintf(NetMsg_ToStringBuffer(), NETMSG_TOSTRING_SIZE, "%s: table %i, changed %i, bytes %i", GetName(),
             m_nTableID, m_nChangedEntries, BitsToBytes(m_nLength));
  return NetMsg_ToStringBuffer();
}

// ---------------------------------------------------------------- VoiceInit

bool SVC_VoiceInit::WriteToBuffer(bf_write &buffer) {
  buffer.WriteUBitLong(GetType(), NETMSG_TYPE_BITS);
  buffer.WriteString(m_szVoiceCodec ? m_szVoiceCodec : "svc_voiceinit NULL");
  buffer.WriteByte(m_nQuality);
  return !buffer.IsOverflowed();
}

bool SVC_VoiceInit::ReadFromBuffer(bf_read &buffer) {
  buffer.ReadString(m_szVoiceCodecBuffer, sizeof(m_szVoiceCodecBuffer));
  m_szVoiceCodec = m_szVoiceCodecBuffer;
  m_nQuality = buffer.ReadByte();
  return ReadOk(buffer);
}

const char *SVC_VoiceInit::ToString() const {
  Q_snprintf(NetMsg_ToStringBuffer(), NETMSG_TOSTRING_SIZE, "%s: codec \"%s\", qualitty %i", GetName(),
             TextOrEmpty(m_szVoiceCodec), m_nQuality);
  return NetMsg_ToStringBuffer();
}

// ---------------------------------------------------------------- GameEventList

bool SVC_GameEventList::WriteToBuffer(bf_write &buffer) {
  if (m_nNumEvents < 0 || m_nNumEvents > MaxUnsigned(kEventCountBits)) {
    Warning("SVC_GameEventList: %i events do not fit the count field (at most %i).\n", m_nNumEvents,
            MaxUnsigned(kEventCountBits));
    return false;
  }
  if (!PayloadFits(m_DataOut, MaxUnsigned(kEventListLengthBits)))
    return false;
  m_nLength = m_DataOut.GetNumBitsWritten();
  buffer.WriteUBitLong(GetType(), NETMSG_TYPE_BITS);
  buffer.WriteUBitLong(m_nNumEvents, kEventCountBits);
  buffer.WriteUBitLong(m_nLength, kEventListLengthBits);
  return NetMsg_WritePayload(buffer, m_DataOut);
}

bool SVC_GameEventList::ReadFromBuffer(bf_read &buffer) {
  m_nNumEvents = int(buffer.ReadUBitLong(kEventCountBits));
  m_nLength = int(buffer.ReadUBitLong(kEventListLengthBits));
  return NetMsg_ReadPayload(buffer, m_nLength, m_DataIn);
}

const char *SVC_GameEventList::ToString() const {
  Q_snprintf(NetMsg_ToStringBuffer(), NETMSG_TOSTRING_SIZE, "%s: number %i, bytes %i", GetName(),
             m_nNumEvents, BitsToBytes(m_nLength));
  return NetMsg_ToStringBuffer();
}
