// The record a channel keeps of the last datagram it received and of the
// messages read from it, so that the message dump can explain a packet that
// failed to parse. Kept while "net_paranoid" is not 0.
#pragma once

#include <cstdint>
#include <vector>

class INetMessage;

struct netmsgrecord_t {
  INetMessage *message = nullptr; // null for the channel's control messages
  int size = 0;                   // the message object's GetSize
  int type = 0;
  int group = 0;
  int startbit = 0;
  int endbit = -1; // -1 until the message was read
  unsigned char raw[128] = {}; // the first bytes of the message object
  char name[32] = {};
  char text[128] = {};
};

class CNetMessageRecord {
public:
  static constexpr int MAX_RECORDS = 255;
  static constexpr int MAX_RAW_PACKET = 96000;

  // A new datagram: its payload, no header or messages yet.
  void StartPacket(const unsigned char *data, int size);
  void SetHeader(int bits, int flags);
  // A message about to be read; -1 when the record is full or disabled.
  int BeginMessage(INetMessage *msg, int startbit);
  void EndMessage(int index, int endbit);
  void ControlMessage(int type, const char *name, const char *text, int startbit);

  const std::vector<unsigned char> &RawPacket() const { return m_Raw; }
  const std::vector<netmsgrecord_t> &Records() const { return m_Records; }
  int HeaderBits() const { return m_nHeaderBits; }
  int HeaderFlags() const { return m_nHeaderFlags; }

private:
  bool m_bActive = false; // "net_paranoid" at the start of the packet
  std::vector<unsigned char> m_Raw;
  std::vector<netmsgrecord_t> m_Records;
  int m_nHeaderBits = 0;
  int m_nHeaderFlags = 0;
};

// Set by the message dump: called with a reason when a packet fails to parse
// ("unknown message", "failed reading message", "failed processing") or when
// "net_dumptest" asks for it ("requested from console").
class CNetChan;
using NetMessageDumpFn = void (*)(const CNetChan *chan, const char *reason);
void NET_SetMessageDumpHook(NetMessageDumpFn fn);
void NET_DumpChannelMessages(const CNetChan *chan, const char *reason);
