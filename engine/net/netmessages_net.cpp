// Wire forms of the control messages; each begins after the 6-bit type.
#include "netmessages_net.h"

#include "basis1/bitbuf.h"
#include "basis1/strtools.h"

#include <cmath>
#include <cstring>

namespace {

// Frame times travel in 16 bits of 0.00001 s.
constexpr float kFrameTimeUnitsPerSecond = 100000.0f;
constexpr float kFrameTimeSecondsPerUnit = 0.00001f;
constexpr int kFrameTimeBits = 16;
constexpr int kFrameTimeMaxUnits = (1 << kFrameTimeBits) - 1;

// Truncated toward zero, then clamped; clamping before the conversion keeps
// huge and NaN times out of the float-to-int conversion.
unsigned int EncodeFrameTime(float flSeconds) {
  const float flUnits = flSeconds * kFrameTimeUnitsPerSecond;
  if (!(flUnits >= 0.0f))
    return 0;
  if (flUnits >= float(kFrameTimeMaxUnits))
    return kFrameTimeMaxUnits;
  return unsigned(flUnits);
}

float DecodeFrameTime(unsigned int nUnits) { return float(nUnits) * kFrameTimeSecondsPerUnit; }

// A name and a value each end in at least a zero byte.
constexpr int kMinConVarBits = 2 * 8;

} // namespace

// --- NET_Tick ----------------------------------------------------------------

NET_Tick::NET_Tick(int tick, float flHostFrameTime, float flHostFrameTimeStdDeviation)
    : m_nTick(tick), m_flHostFrameTime(flHostFrameTime),
      m_flHostFrameTimeStdDeviation(flHostFrameTimeStdDeviation) {
  m_bReliable = false;
}

bool NET_Tick::WriteToBuffer(bf_write &buffer) {
  buffer.WriteUBitLong(GetType(), NETMSG_TYPE_BITS);
  buffer.WriteLong(m_nTick);
  buffer.WriteUBitLong(EncodeFrameTime(m_flHostFrameTime), kFrameTimeBits);
  buffer.WriteUBitLong(EncodeFrameTime(m_flHostFrameTimeStdDeviation), kFrameTimeBits);
  return !buffer.IsOverflowed();
}

bool NET_Tick::ReadFromBuffer(bf_read &buffer) {
  m_nTick = buffer.ReadLong();
  m_flHostFrameTime = DecodeFrameTime(buffer.ReadUBitLong(kFrameTimeBits));
  m_flHostFrameTimeStdDeviation = DecodeFrameTime(buffer.ReadUBitLong(kFrameTimeBits));
  return !buffer.IsOverflowed();
}

const char *NET_Tick::ToString() const {
  char *pText = NetMsg_ToStringBuffer();
  Q_snprintf(pText, NETMSG_TOSTRING_SIZE, "%s: tick %i", GetName(), m_nTick);
  return pText;
}

// --- NET_StringCmd -----------------------------------------------------------

bool NET_StringCmd::WriteToBuffer(bf_write &buffer) {
  const char *pText = m_szCommand ? m_szCommand : " NET_StringCmd NULL";
  if (strlen(pText) >= size_t(NETMSG_STRINGCMD_MAX))
    return false;
  buffer.WriteUBitLong(GetType(), NETMSG_TYPE_BITS);
  return buffer.WriteString(pText);
}

bool NET_StringCmd::ReadFromBuffer(bf_read &buffer) {
  m_szCommand = m_szCommandBuffer;
  // False also when the text did not fit: a cut command must not run.
  return buffer.ReadString(m_szCommandBuffer, sizeof(m_szCommandBuffer));
}

const char *NET_StringCmd::ToString() const {
  char *pText = NetMsg_ToStringBuffer();
  Q_snprintf(pText, NETMSG_TOSTRING_SIZE, "%s: \"%s\"", GetName(), m_szCommand ? m_szCommand : "");
  return pText;
}

// --- NET_SetConVar -----------------------------------------------------------

void NET_SetConVar::AppendConVar(CUtlVector<cvar_t> &convars, const char *pName, const char *pValue) {
  cvar_t &convar = convars[convars.AddToTail()];
  Q_strncpy(convar.name, pName ? pName : "", sizeof(convar.name));
  Q_strncpy(convar.value, pValue ? pValue : "", sizeof(convar.value));
}

bool NET_SetConVar::WriteConVars(bf_write &buffer, const CUtlVector<cvar_t> &convars) {
  if (convars.Count() > MAX_CONVARS)
    return false;
  buffer.WriteByte(convars.Count());
  for (const cvar_t &convar : convars) {
    buffer.WriteString(convar.name);
    buffer.WriteString(convar.value);
  }
  return !buffer.IsOverflowed();
}

bool NET_SetConVar::ReadConVars(bf_read &buffer, CUtlVector<cvar_t> &convars) {
  convars.RemoveAll();
  const int nCount = buffer.ReadByte();
  if (buffer.IsOverflowed() || buffer.GetNumBitsLeft() < nCount * kMinConVarBits) {
    buffer.SetOverflowFlag();
    return false;
  }
  convars.EnsureCapacity(nCount);
  for (int i = 0; i < nCount && !buffer.IsOverflowed(); ++i) {
    cvar_t &convar = convars[convars.AddToTail()];
    // Overlong names and values are cut, as any text of this size.
    buffer.ReadString(convar.name, sizeof(convar.name));
    buffer.ReadString(convar.value, sizeof(convar.value));
  }
  return !buffer.IsOverflowed();
}

bool NET_SetConVar::WriteToBuffer(bf_write &buffer) {
  if (m_ConVars.Count() > MAX_CONVARS)
    return false;
  buffer.WriteUBitLong(GetType(), NETMSG_TYPE_BITS);
  return WriteConVars(buffer, m_ConVars);
}

const char *NET_SetConVar::ToString() const {
  char *pText = NetMsg_ToStringBuffer();
  const bool bAny = m_ConVars.Count() > 0;
  Q_snprintf(pText, NETMSG_TOSTRING_SIZE, "%s: %i cvars, \"%s\"=\"%s\"", GetName(), m_ConVars.Count(),
             bAny ? m_ConVars[0].name : "", bAny ? m_ConVars[0].value : "");
  return pText;
}

// --- NET_SignonState ---------------------------------------------------------

void NET_SignonState::SetMapName(const char *pMapName) {
  Q_strncpy(m_szMapName, pMapName ? pMapName : "", sizeof(m_szMapName));
}

bool NET_SignonState::WriteToBuffer(bf_write &buffer) {
  // An empty name is not sent; a filled one goes with its zero byte.
  const int nMapNameBytes = m_szMapName[0] ? int(strlen(m_szMapName)) + 1 : 0;
  if (nMapNameBytes > MAX_MAP_NAME_BYTES || m_PlayerList.Count() > MAX_PLAYER_LIST_BYTES)
    return false;
  buffer.WriteUBitLong(GetType(), NETMSG_TYPE_BITS);
  buffer.WriteByte(m_nSignonState);
  buffer.WriteLong(m_nSpawnCount);
  buffer.WriteLong(m_nNumServerPlayers);
  buffer.WriteLong(m_PlayerList.Count());
  if (m_PlayerList.Count() > 0)
    buffer.WriteBytes(m_PlayerList.Base(), m_PlayerList.Count());
  buffer.WriteLong(nMapNameBytes);
  if (nMapNameBytes > 0)
    buffer.WriteBytes(m_szMapName, nMapNameBytes);
  return !buffer.IsOverflowed();
}

bool NET_SignonState::ReadFromBuffer(bf_read &buffer) {
  m_PlayerList.RemoveAll();
  m_szMapName[0] = '\0';
  m_nSignonState = buffer.ReadByte();
  m_nSpawnCount = buffer.ReadLong();
  m_nNumServerPlayers = buffer.ReadLong();

  const int32 nPlayerListBytes = buffer.ReadLong();
  if (buffer.IsOverflowed() || nPlayerListBytes < 0 || nPlayerListBytes > MAX_PLAYER_LIST_BYTES ||
      nPlayerListBytes > buffer.GetNumBytesLeft())
    return false;
  m_PlayerList.SetCount(nPlayerListBytes);
  if (nPlayerListBytes > 0)
    buffer.ReadBytes(m_PlayerList.Base(), nPlayerListBytes);

  const int32 nMapNameBytes = buffer.ReadLong();
  if (buffer.IsOverflowed() || nMapNameBytes < 0 || nMapNameBytes > MAX_MAP_NAME_BYTES ||
      nMapNameBytes > buffer.GetNumBytesLeft())
    return false;
  if (nMapNameBytes > 0)
    buffer.ReadBytes(m_szMapName, nMapNameBytes);
  // The sender's zero byte is not trusted to be there.
  m_szMapName[nMapNameBytes] = '\0';
  return !buffer.IsOverflowed();
}

const char *NET_SignonState::ToString() const {
  char *pText = NetMsg_ToStringBuffer();
  Q_snprintf(pText, NETMSG_TOSTRING_SIZE, "%s: state %i, count %i", GetName(), m_nSignonState, m_nSpawnCount);
  return pText;
}

// --- NET_SplitScreenUser -----------------------------------------------------

bool NET_SplitScreenUser::WriteToBuffer(bf_write &buffer) {
  buffer.WriteUBitLong(GetType(), NETMSG_TYPE_BITS);
  if constexpr (NETMSG_SPLITSCREEN_SLOT_BITS > 0)
    buffer.WriteUBitLong(unsigned(m_nSlot), NETMSG_SPLITSCREEN_SLOT_BITS);
  return !buffer.IsOverflowed();
}

bool NET_SplitScreenUser::ReadFromBuffer(bf_read &buffer) {
  m_nSlot = 0;
  if constexpr (NETMSG_SPLITSCREEN_SLOT_BITS > 0)
    m_nSlot = int(buffer.ReadUBitLong(NETMSG_SPLITSCREEN_SLOT_BITS));
  return !buffer.IsOverflowed();
}

const char *NET_SplitScreenUser::ToString() const {
  char *pText = NetMsg_ToStringBuffer();
  Q_snprintf(pText, NETMSG_TOSTRING_SIZE, "%s: slot %d", GetName(), m_nSlot);
  return pText;
}
