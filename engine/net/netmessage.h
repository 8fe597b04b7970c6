// The common part of every network message, the message type numbers and
// the text buffer every ToString formats into. The message classes
// themselves live in netmessages_*.h beside this.
#pragma once

#include "inetmessage.h"

#include "basis0/dbg.h"

class bf_read;
class bf_write;

// Types 0-7 are shared by both directions; from 8 a number means an svc_
// message on a channel whose far end is a server and a clc_ message on a
// channel whose far end is a client.
enum {
  net_NOP = 0,        // handled by the channel itself
  net_Disconnect = 1, // handled by the channel itself
  net_File = 2,       // handled by the channel itself
  net_SplitScreenUser = 3,
  net_Tick = 4,
  net_StringCmd = 5,
  net_SetConVar = 6,
  net_SignonState = 7,
};

enum {
  svc_ServerInfo = 8,
  svc_SendTable = 9,
  svc_ClassInfo = 10,
  svc_SetPause = 11,
  svc_CreateStringTable = 12,
  svc_UpdateStringTable = 13,
  svc_VoiceInit = 14,
  svc_VoiceData = 15,
  svc_Print = 16,
  svc_Sounds = 17,
  svc_SetView = 18,
  svc_FixAngle = 19,
  svc_CrosshairAngle = 20,
  svc_BSPDecal = 21,
  svc_SplitScreen = 22,
  svc_UserMessage = 23,
  svc_EntityMessage = 24,
  svc_GameEvent = 25,
  svc_PacketEntities = 26,
  svc_TempEntities = 27,
  svc_Prefetch = 28,
  svc_Menu = 29,
  svc_GameEventList = 30,
  svc_GetCvarValue = 31,
  svc_CmdKeyValues = 32,
  svc_PaintmapData = 33,
};

enum {
  clc_ClientInfo = 8,
  clc_Move = 9,
  clc_VoiceData = 10,
  clc_BaselineAck = 11,
  clc_ListenEvents = 12,
  clc_RespondCvarValue = 13,
  clc_FileCRCCheck = 14,
  // 15 is used by no client-to-server message
  clc_LoadingProgress = 16,
  clc_SplitPlayerConnect = 17,
  clc_CmdKeyValues = 18,
};

constexpr int NETMSG_TYPE_BITS = 6;
constexpr int NETMSG_TOSTRING_SIZE = 1024;

class CNetMessage : public INetMessage {
public:
  void SetNetChannel(INetChannel *netchan) override { m_NetChannel = netchan; }
  void SetReliable(bool state) override { m_bReliable = state; }
  bool IsReliable() const override { return m_bReliable; }
  INetChannel *GetNetChannel() const override { return m_NetChannel; }

protected:
  bool m_bReliable = true;
  INetChannel *m_NetChannel = nullptr; // not owned
};

// The one text buffer every message's ToString formats into: valid until the
// next ToString of any message; main thread only.
char *NetMsg_ToStringBuffer();

// What every message class repeats: its handler pointer (set by the code that
// registers the message, not owned), type, group, name and size. msgType is
// the type's enumerator above, which is also the message's name.
#define NETMSG_CLASS_COMMON(msgType, msgGroup, handlerInterface, handlerOperation)                           \
public:                                                                                                      \
  bool Process() override {                                                                                  \
    Assert(m_pMessageHandler);                                                                               \
    return m_pMessageHandler && m_pMessageHandler->handlerOperation(this);                                   \
  }                                                                                                          \
  int GetType() const override { return msgType; }                                                           \
  int GetGroup() const override { return msgGroup; }                                                         \
  const char *GetName() const override { return #msgType; }                                                  \
  int GetSize() const override { return int(sizeof(*this)); }                                                \
  handlerInterface *m_pMessageHandler = nullptr

// Opaque payloads: a bit length in the message's header, then that many bits
// that this layer does not interpret.
//
// Points payload at the next nLengthBits bits of buffer, bounded to them so a
// handler cannot read on into the following messages, and moves buffer past
// them. False, with buffer overflowed, when the payload would run past the
// data or the length is negative.
bool NetMsg_ReadPayload(bf_read &buffer, int nLengthBits, bf_read &payload);
// Appends the bits written to payload so far.
bool NetMsg_WritePayload(bf_write &buffer, const bf_write &payload);
