// Wire forms of the client-to-server messages; each begins after the 6-bit type.
#include "netmessages_clc.h"

#include "basis1/strtools.h"

#include <bit>
#include <cstring>
#include <iterator>

namespace {

// Folders a checked file's name may start with, sent as a 3-bit code 1..4
// instead of the text; code 0 sends the whole name.
constexpr const char *kFilePrefixes[] = {"materials", "models", "sounds", "scripts"};
constexpr int kFilePrefixBits = 3;

// Path ids sent as a 2-bit code; code 0 sends the id as text, 3 is unused.
constexpr const char *kPathIDs[] = {"GAME", "MOD"};
constexpr int kPathIDBits = 2;

} // namespace

// --- CLC_ClientInfo ----------------------------------------------------------

bool CLC_ClientInfo::WriteToBuffer(bf_write &buffer) {
  buffer.WriteUBitLong(GetType(), NETMSG_TYPE_BITS);
  buffer.WriteLong(m_nServerCount);
  buffer.WriteULong(m_nSendTableCRC);
  buffer.WriteOneBit(m_bIsRelay);
  buffer.WriteULong(m_nPlatformAccountID);
  buffer.WriteString(m_szPlayerName);
  for (CRC32_t crc : m_nCustomFiles) {
    buffer.WriteOneBit(crc != 0);
    if (crc != 0)
      buffer.WriteULong(crc);
  }
  return !buffer.IsOverflowed();
}

bool CLC_ClientInfo::ReadFromBuffer(bf_read &buffer) {
  m_nServerCount = buffer.ReadLong();
  m_nSendTableCRC = buffer.ReadULong();
  m_bIsRelay = buffer.ReadOneBit() != 0;
  m_nPlatformAccountID = buffer.ReadULong();
  buffer.ReadString(m_szPlayerName, sizeof(m_szPlayerName));
  for (CRC32_t &crc : m_nCustomFiles)
    crc = buffer.ReadOneBit() ? buffer.ReadULong() : 0;
  return !buffer.IsOverflowed();
}

const char *CLC_ClientInfo::ToString() const {
  char *pText = NetMsg_ToStringBuffer();
  Q_snprintf(pText, NETMSG_TOSTRING_SIZE, "%s: SendTableCRC %u", GetName(), unsigned(m_nSendTableCRC));
  return pText;
}

// --- CLC_Move ----------------------------------------------------------------

bool CLC_Move::WriteToBuffer(bf_write &buffer) {
  Assert(m_nNewCommands >= 0 && m_nNewCommands < (1 << NEW_COMMANDS_BITS));
  Assert(m_nBackupCommands >= 0 && m_nBackupCommands < (1 << BACKUP_COMMANDS_BITS));
  m_nLength = m_DataOut.GetNumBitsWritten();
  if (m_nLength >= (1 << LENGTH_BITS))
    return false;
  buffer.WriteUBitLong(GetType(), NETMSG_TYPE_BITS);
  buffer.WriteUBitLong(m_nNewCommands, NEW_COMMANDS_BITS);
  buffer.WriteUBitLong(m_nBackupCommands, BACKUP_COMMANDS_BITS);
  buffer.WriteUBitLong(m_nLength, LENGTH_BITS);
  return NetMsg_WritePayload(buffer, m_DataOut);
}

bool CLC_Move::ReadFromBuffer(bf_read &buffer) {
  m_nNewCommands = int(buffer.ReadUBitLong(NEW_COMMANDS_BITS));
  m_nBackupCommands = int(buffer.ReadUBitLong(BACKUP_COMMANDS_BITS));
  m_nLength = int(buffer.ReadUBitLong(LENGTH_BITS));
  return NetMsg_ReadPayload(buffer, m_nLength, m_DataIn);
}

const char *CLC_Move::ToString() const {
  char *pText = NetMsg_ToStringBuffer();
  Q_snprintf(pText, NETMSG_TOSTRING_SIZE, "%s: backup %i, new %i, bytes %i", GetName(), m_nBackupCommands,
             m_nNewCommands, (m_nLength + 7) / 8);
  return pText;
}

// --- CLC_VoiceData -----------------------------------------------------------

bool CLC_VoiceData::WriteToBuffer(bf_write &buffer) {
  m_nLength = m_DataOut.GetNumBitsWritten();
  if (m_nLength >= (1 << LENGTH_BITS))
    return false;
  buffer.WriteUBitLong(GetType(), NETMSG_TYPE_BITS);
  buffer.WriteUBitLong(m_nLength, LENGTH_BITS);
  buffer.WriteLongLong(int64(m_xuid));
  return NetMsg_WritePayload(buffer, m_DataOut);
}

bool CLC_VoiceData::ReadFromBuffer(bf_read &buffer) {
  m_nLength = int(buffer.ReadUBitLong(LENGTH_BITS));
  m_xuid = uint64(buffer.ReadLongLong());
  return NetMsg_ReadPayload(buffer, m_nLength, m_DataIn);
}

const char *CLC_VoiceData::ToString() const {
  char *pText = NetMsg_ToStringBuffer();
  Q_snprintf(pText, NETMSG_TOSTRING_SIZE, "%s: %i bytes", GetName(), (m_nLength + 7) / 8);
  return pText;
}

// --- CLC_BaselineAck ---------------------------------------------------------

bool CLC_BaselineAck::WriteToBuffer(bf_write &buffer) {
  buffer.WriteUBitLong(GetType(), NETMSG_TYPE_BITS);
  buffer.WriteLong(m_nBaselineTick);
  buffer.WriteUBitLong(unsigned(m_nBaselineNr), 1);
  return !buffer.IsOverflowed();
}

bool CLC_BaselineAck::ReadFromBuffer(bf_read &buffer) {
  m_nBaselineTick = buffer.ReadLong();
  m_nBaselineNr = int(buffer.ReadUBitLong(1));
  return !buffer.IsOverflowed();
}

const char *CLC_BaselineAck::ToString() const {
  char *pText = NetMsg_ToStringBuffer();
  Q_snprintf(pText, NETMSG_TOSTRING_SIZE, "%s: tick %i", GetName(), m_nBaselineTick);
  return pText;
}

// --- CLC_ListenEvents --------------------------------------------------------

void CLC_ListenEvents::SetEvent(int nEventID, bool bListen) {
  Assert(nEventID >= 0 && nEventID < MAX_EVENT_NUMBER);
  if (nEventID < 0 || nEventID >= MAX_EVENT_NUMBER)
    return;
  const uint32 bit = 1u << (nEventID & 31);
  if (bListen)
    m_EventArray[nEventID >> 5] |= bit;
  else
    m_EventArray[nEventID >> 5] &= ~bit;
}

bool CLC_ListenEvents::IsEventSet(int nEventID) const {
  if (nEventID < 0 || nEventID >= MAX_EVENT_NUMBER)
    return false;
  return (m_EventArray[nEventID >> 5] >> (nEventID & 31)) & 1;
}

bool CLC_ListenEvents::WriteToBuffer(bf_write &buffer) {
  buffer.WriteUBitLong(GetType(), NETMSG_TYPE_BITS);
  for (uint32 word : m_EventArray)
    buffer.WriteUBitLong(word, 32);
  return !buffer.IsOverflowed();
}

bool CLC_ListenEvents::ReadFromBuffer(bf_read &buffer) {
  for (uint32 &word : m_EventArray)
    word = buffer.ReadUBitLong(32);
  return !buffer.IsOverflowed();
}

const char *CLC_ListenEvents::ToString() const {
  int nCount = 0;
  for (uint32 word : m_EventArray)
    nCount += std::popcount(word);
  char *pText = NetMsg_ToStringBuffer();
  Q_snprintf(pText, NETMSG_TOSTRING_SIZE, "%s: registered events %i", GetName(), nCount);
  return pText;
}

// --- CLC_RespondCvarValue ----------------------------------------------------

bool CLC_RespondCvarValue::WriteToBuffer(bf_write &buffer) {
  buffer.WriteUBitLong(GetType(), NETMSG_TYPE_BITS);
  buffer.WriteSBitLong(m_iCookie, 32);
  buffer.WriteSBitLong(m_eStatusCode, STATUS_BITS);
  buffer.WriteString(m_szCvarName);
  buffer.WriteString(m_szCvarValue);
  return !buffer.IsOverflowed();
}

bool CLC_RespondCvarValue::ReadFromBuffer(bf_read &buffer) {
  m_iCookie = buffer.ReadSBitLong(32);
  // Kept as sent; the handler decides what an unknown status means.
  m_eStatusCode = EQueryCvarValueStatus(buffer.ReadSBitLong(STATUS_BITS));
  buffer.ReadString(m_szCvarName, sizeof(m_szCvarName));
  buffer.ReadString(m_szCvarValue, sizeof(m_szCvarValue));
  return !buffer.IsOverflowed();
}

const char *CLC_RespondCvarValue::ToString() const {
  char *pText = NetMsg_ToStringBuffer();
  Q_snprintf(pText, NETMSG_TOSTRING_SIZE, "%s: status: %d, value: %s, cookie: %d", GetName(),
             int(m_eStatusCode), m_szCvarValue, m_iCookie);
  return pText;
}

// --- CLC_FileCRCCheck --------------------------------------------------------

bool CLC_FileCRCCheck::WriteToBuffer(bf_write &buffer) {
  buffer.WriteUBitLong(GetType(), NETMSG_TYPE_BITS);
  buffer.WriteOneBit(0); // reserved

  unsigned nPathCode = 0;
  for (unsigned i = 0; i < std::size(kPathIDs); ++i) {
    if (!Q_stricmp(m_szPathID, kPathIDs[i])) {
      nPathCode = i + 1;
      break;
    }
  }
  buffer.WriteUBitLong(nPathCode, kPathIDBits);
  if (nPathCode == 0)
    buffer.WriteString(m_szPathID);

  unsigned nPrefixCode = 0;
  const char *pRest = m_szFilename;
  for (unsigned i = 0; i < std::size(kFilePrefixes); ++i) {
    const int nLength = int(strlen(kFilePrefixes[i]));
    if (Q_strnicmp(m_szFilename, kFilePrefixes[i], nLength) != 0)
      continue;
    const char separator = m_szFilename[nLength];
    if (separator == '/' || separator == '\\') {
      nPrefixCode = i + 1;
      pRest = m_szFilename + nLength + 1;
      break;
    }
  }
  buffer.WriteUBitLong(nPrefixCode, kFilePrefixBits);
  buffer.WriteString(pRest);
  buffer.WriteULong(m_CRC);
  return !buffer.IsOverflowed();
}

bool CLC_FileCRCCheck::ReadFromBuffer(bf_read &buffer) {
  m_szPathID[0] = m_szFilename[0] = '\0';
  buffer.ReadOneBit(); // reserved

  const unsigned nPathCode = buffer.ReadUBitLong(kPathIDBits);
  if (nPathCode == 0)
    buffer.ReadString(m_szPathID, sizeof(m_szPathID));
  else if (nPathCode <= std::size(kPathIDs))
    Q_strncpy(m_szPathID, kPathIDs[nPathCode - 1], sizeof(m_szPathID));
  else
    return false;

  const unsigned nPrefixCode = buffer.ReadUBitLong(kFilePrefixBits);
  if (nPrefixCode > std::size(kFilePrefixes))
    return false;
  char szRest[MAX_TEXT_LENGTH];
  buffer.ReadString(szRest, sizeof(szRest));
  if (nPrefixCode == 0)
    Q_strncpy(m_szFilename, szRest, sizeof(m_szFilename));
  else
    Q_snprintf(m_szFilename, sizeof(m_szFilename), "%s%c%s", kFilePrefixes[nPrefixCode - 1], '\\', szRest);

  m_CRC = buffer.ReadULong();
  return !buffer.IsOverflowed();
}

const char *CLC_FileCRCCheck::ToString() const {
  char *pText = NetMsg_ToStringBuffer();
  Q_snprintf(pText, NETMSG_TOSTRING_SIZE, "%s: path: %s, file: %s", GetName(), m_szPathID, m_szFilename);
  return pText;
}

// --- CLC_LoadingProgress -----------------------------------------------------

bool CLC_LoadingProgress::WriteToBuffer(bf_write &buffer) {
  buffer.WriteUBitLong(GetType(), NETMSG_TYPE_BITS);
  buffer.WriteByte(m_nProgress);
  return !buffer.IsOverflowed();
}

bool CLC_LoadingProgress::ReadFromBuffer(bf_read &buffer) {
  m_nProgress = buffer.ReadByte();
  return !buffer.IsOverflowed();
}

const char *CLC_LoadingProgress::ToString() const {
  char *pText = NetMsg_ToStringBuffer();
  Q_snprintf(pText, NETMSG_TOSTRING_SIZE, "%s: LoadingProgress %i", GetName(), m_nProgress);
  return pText;
}

// --- CLC_SplitPlayerConnect --------------------------------------------------

bool CLC_SplitPlayerConnect::WriteToBuffer(bf_write &buffer) {
  if (m_ConVars.Count() > NET_SetConVar::MAX_CONVARS)
    return false;
  buffer.WriteUBitLong(GetType(), NETMSG_TYPE_BITS);
  return NET_SetConVar::WriteConVars(buffer, m_ConVars);
}

const char *CLC_SplitPlayerConnect::ToString() const {
  char *pText = NetMsg_ToStringBuffer();
  Q_snprintf(pText, NETMSG_TOSTRING_SIZE, "%s: %i userinfo vars", GetName(), m_ConVars.Count());
  return pText;
}
