#include "net_chan_msgrecord.h"

#include "net_cvars.h"

#include "inetmessage.h"

#include "basis1/strtools.h"

#include <algorithm>
#include <cstring>

namespace {
NetMessageDumpFn s_pfnDump = nullptr;
} // namespace

void NET_SetMessageDumpHook(NetMessageDumpFn fn) { s_pfnDump = fn; }

void NET_DumpChannelMessages(const CNetChan *chan, const char *reason) {
  if (s_pfnDump)
    s_pfnDump(chan, reason);
}

void CNetMessageRecord::StartPacket(const unsigned char *data, int size) {
  m_bActive = net_paranoid.GetInt() != 0;
  m_Records.clear();
  m_nHeaderBits = 0;
  m_nHeaderFlags = 0;
  if (!m_bActive || !data || size <= 0) {
    m_Raw.clear();
    return;
  }
  m_Raw.assign(data, data + std::min(size, MAX_RAW_PACKET));
}

void CNetMessageRecord::SetHeader(int bits, int flags) {
  m_nHeaderBits = std::min(bits, int(m_Raw.size()) * 8);
  m_nHeaderFlags = flags;
}

int CNetMessageRecord::BeginMessage(INetMessage *msg, int startbit) {
  if (!m_bActive || int(m_Records.size()) >= MAX_RECORDS)
    return -1;
  netmsgrecord_t &rec = m_Records.emplace_back();
  rec.message = msg;
  rec.size = msg->GetSize();
  rec.type = msg->GetType();
  rec.group = msg->GetGroup();
  rec.startbit = startbit;
  Q_strncpy(rec.name, msg->GetName(), int(sizeof(rec.name)));
  return int(m_Records.size()) - 1;
}

void CNetMessageRecord::EndMessage(int index, int endbit) {
  if (index < 0 || index >= int(m_Records.size()))
    return;
  netmsgrecord_t &rec = m_Records[size_t(index)];
  const int n = std::clamp(rec.size, 0, int(sizeof(rec.raw)));
  memcpy(rec.raw, static_cast<const void *>(rec.message), size_t(n));
  rec.endbit = endbit;
  Q_strncpy(rec.text, rec.message->ToString(), int(sizeof(rec.text)));
}

void CNetMessageRecord::ControlMessage(int type, const char *name, const char *text, int startbit) {
  if (!m_bActive || int(m_Records.size()) >= MAX_RECORDS)
    return;
  netmsgrecord_t &rec = m_Records.emplace_back();
  rec.type = type;
  rec.startbit = startbit;
  Q_strncpy(rec.name, name, int(sizeof(rec.name)));
  Q_strncpy(rec.text, text ? text : "", int(sizeof(rec.text)));
}
