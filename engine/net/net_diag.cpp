// The message dump of a failing datagram (see net_diag.h).
#include "net_diag.h"

#include "net.h"
#include "net_cvars.h"

#include "basis1/strtools.h"
#include "inetchannel.h"
#include "inetmessage.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

namespace {

struct MessageDump_t {
  int nRawSize = 0;
  unsigned char raw[NET_MAX_PAYLOAD];
  int nHeaderBits = 0;
  int nHeaderFlags = 0;
  NetMessageRecord_t records[NET_DUMP_MAX_RECORDS];
  int nRecords = 0;
};

std::unique_ptr<MessageDump_t> s_pDump; // null until prepared: the dump is off

NetMessageRecord_t *NewRecord(INetMessage *pMsg, int nType, int nGroup, const char *pName, int nStartBit) {
  if (s_pDump->nRecords >= NET_DUMP_MAX_RECORDS - 1)
    return nullptr;
  NetMessageRecord_t &rec = s_pDump->records[s_pDump->nRecords++];
  memset(&rec, 0, sizeof(rec));
  rec.msg = pMsg;
  rec.size = pMsg ? pMsg->GetSize() : 0;
  rec.type = nType;
  rec.group = nGroup;
  rec.startbit = nStartBit;
  rec.endbit = -1;
  Q_strncpy(rec.name, pName ? pName : "", sizeof(rec.name));
  return &rec;
}

void PrintRecord(const NetMessageRecord_t &rec) {
  if (rec.msg && rec.endbit == -1)
    Msg("---> DIDN'T FINISH PARSING %s\n", rec.name);
  Msg("%s: type( %d ) group ( %d ) size ( %d bytes ), startbit %d end bit %d\n", rec.name, rec.type, rec.group,
      rec.size, rec.startbit, rec.endbit);
  Msg("   %s\n", rec.text);
  if (rec.msg) {
    // Only what was copied exists: the object's first 128 bytes.
    Msg("RAW(%s) start\n", rec.name);
    NET_HexDump(rec.name, rec.raw, std::clamp(rec.size, 0, NET_DUMP_RAW_OBJECT));
    Msg("RAW(%s) end\n", rec.name);
  } else {
    Msg(" %s Control message\n", rec.name);
  }
}

} // namespace

void NET_InitMessageDump() {
  if (!s_pDump)
    s_pDump = std::make_unique<MessageDump_t>();
  s_pDump->nRawSize = 0;
  s_pDump->nHeaderBits = 0;
  s_pDump->nHeaderFlags = 0;
  s_pDump->nRecords = 0;
}

bool NET_MessageDumpEnabled() { return s_pDump && net_paranoid.GetInt() != 0; }

void NET_DumpBeginPacket(const unsigned char *pData, int nBytes) {
  if (!NET_MessageDumpEnabled())
    return;
  const int n = std::clamp(nBytes, 0, NET_MAX_PAYLOAD);
  if (n > 0)
    memcpy(s_pDump->raw, pData, size_t(n));
  s_pDump->nRawSize = n;
  s_pDump->nRecords = 0;
  s_pDump->nHeaderBits = 0;
  s_pDump->nHeaderFlags = 0;
}

void NET_DumpHeader(int nHeaderBits, int nPacketBits, int nFlags) {
  if (!NET_MessageDumpEnabled())
    return;
  s_pDump->nHeaderBits = std::min(nHeaderBits, nPacketBits);
  s_pDump->nHeaderFlags = nFlags;
}

bool NET_DumpBeginMessage(INetMessage *pMsg, int nStartBit) {
  if (!NET_MessageDumpEnabled() || !pMsg)
    return false;
  return NewRecord(pMsg, pMsg->GetType(), pMsg->GetGroup(), pMsg->GetName(), nStartBit) != nullptr;
}

void NET_DumpEndMessage(INetMessage *pMsg, int nEndBit) {
  if (!NET_MessageDumpEnabled() || s_pDump->nRecords == 0)
    return;
  NetMessageRecord_t &rec = s_pDump->records[s_pDump->nRecords - 1];
  if (rec.msg != pMsg || rec.endbit != -1)
    return; // the records were full when this message began
  // The object's bytes, for people comparing builds; never used as an object.
  memcpy(rec.raw, static_cast<const void *>(pMsg), size_t(std::clamp(rec.size, 0, NET_DUMP_RAW_OBJECT)));
  rec.endbit = nEndBit;
  const char *pText = pMsg->ToString();
  Q_strncpy(rec.text, pText ? pText : "", sizeof(rec.text));
}

void NET_DumpControlMessage(int nType, const char *pName, const char *pText, int nStartBit) {
  if (!NET_MessageDumpEnabled())
    return;
  if (NetMessageRecord_t *rec = NewRecord(nullptr, nType, 0, pName, nStartBit))
    Q_strncpy(rec->text, pText ? pText : "", sizeof(rec->text));
}

void NET_PrintMessageDump(const char *pReason, INetChannel *pChannel) {
  if (!NET_MessageDumpEnabled())
    return;
  Msg("%s\n ", pReason);
  Msg("Dumping messages for channel %s(%s) 0x%p\n", pChannel ? pChannel->GetName() : "",
      pChannel ? pChannel->GetAddress() : "", static_cast<void *>(pChannel));
  Msg("Header bits %d, flags == %d\n", s_pDump->nHeaderBits, s_pDump->nHeaderFlags);
  Msg("%d messages\n", s_pDump->nRecords);
  for (int i = 0; i < s_pDump->nRecords; ++i) {
    Msg("%d -----------------------\n", i);
    PrintRecord(s_pDump->records[i]);
  }
  Msg("Raw\n");
  NET_HexDump("PKT", s_pDump->raw, s_pDump->nRawSize);
}

void NET_HexDump(const char *pLabel, const unsigned char *pData, int nBytes) {
  for (int offset = 0; offset < nBytes; offset += NET_DUMP_HEXDUMP_LINE) {
    const int n = std::min(NET_DUMP_HEXDUMP_LINE, nBytes - offset);
    char ascii[NET_DUMP_HEXDUMP_LINE + 1];
    // Two digits a byte and a space after every fourth byte but the last.
    char hex[NET_DUMP_HEXDUMP_LINE * 2 + NET_DUMP_HEXDUMP_LINE / 4 + 1];
    int h = 0;
    for (int i = 0; i < NET_DUMP_HEXDUMP_LINE; ++i) {
      if (i >= n) {
        ascii[i] = ' ';
        continue;
      }
      const unsigned char c = pData[offset + i];
      ascii[i] = (isprint(c) && !iscntrl(c)) ? char(c) : '.';
      if (i > 0 && i % 4 == 0)
        hex[h++] = ' ';
      static const char kDigits[] = "0123456789abcdef";
      hex[h++] = kDigits[c >> 4];
      hex[h++] = kDigits[c & 15];
    }
    ascii[NET_DUMP_HEXDUMP_LINE] = '\0';
    hex[h] = '\0';
    Msg("%s %s %s %s \n", pLabel, " >> ", ascii, hex);
  }
}

int NET_DumpRecordCount() { return s_pDump ? s_pDump->nRecords : 0; }

const NetMessageRecord_t *NET_DumpRecord(int i) {
  if (!s_pDump || i < 0 || i >= s_pDump->nRecords)
    return nullptr;
  return &s_pDump->records[i];
}
