// Shared helpers of the network message tests: a handler that records which
// operation a message reached, and writing a message to bytes and reading it
// back the way a channel does (6-bit type, then the message's own reader).
#pragma once

#include "net/netmessage.h"

#include "basis1/bitbuf.h"
#include "inetmsghandler.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

// One message's bytes as a channel would carry them, type number first.
struct WireMessage {
  std::vector<uint8_t> bytes;
  int bits = 0;
};

inline WireMessage WriteMessage(INetMessage &msg, bool bExpectOk = true) {
  std::vector<uint8_t> storage(1 << 18);
  bf_write writer(storage.data(), int(storage.size()));
  EXPECT_EQ(msg.WriteToBuffer(writer), bExpectOk) << msg.GetName();
  WireMessage wire;
  wire.bits = writer.GetNumBitsWritten();
  wire.bytes.assign(storage.begin(), storage.begin() + writer.GetNumBytesWritten());
  return wire;
}

// Reads the type, checks it against the receiver's and runs the receiver's
// reader; the bytes are an exact-size heap copy, so an over-read trips the
// address sanitizer. The copy lives until the next call, as a packet lives
// while its messages are processed, so payload readers stay valid that long.
// *pBitsRead gets the bits consumed, type included.
inline bool ReadMessage(const std::vector<uint8_t> &bytes, INetMessage &into, int *pBitsRead = nullptr) {
  static std::unique_ptr<uint8_t[]> s_packet;
  s_packet.reset(new uint8_t[bytes.size() + 1]);
  std::copy(bytes.begin(), bytes.end(), s_packet.get());
  bf_read reader(s_packet.get(), int(bytes.size()));
  const int nType = int(reader.ReadUBitLong(NETMSG_TYPE_BITS));
  if (reader.IsOverflowed() || nType != into.GetType())
    return false;
  const bool bOk = into.ReadFromBuffer(reader) && !reader.IsOverflowed();
  if (pBitsRead)
    *pBitsRead = reader.GetNumBitsRead();
  return bOk;
}

// A copy of a message's trace text, which lives in one shared buffer.
inline std::string TraceOf(const INetMessage &msg) { return msg.ToString(); }

// Random bytes never crash a reader; a reader that succeeds stays within them.
inline void ExpectSurvivesRandomBytes(INetMessage &msg, uint32_t seed, int nRounds = 1500) {
  std::mt19937 rng(seed);
  for (int round = 0; round < nRounds; ++round) {
    const size_t nBytes = rng() % 96;
    std::vector<uint8_t> body(nBytes);
    for (uint8_t &b : body)
      b = uint8_t(rng());
    // Short counts now and then, so that readers get past their first length.
    if (nBytes >= 4 && rng() % 4 == 0)
      body[rng() % 4] = uint8_t(rng() % 8);
    std::unique_ptr<uint8_t[]> copy(new uint8_t[nBytes ? nBytes : 1]);
    std::copy(body.begin(), body.end(), copy.get());
    bf_read reader(copy.get(), int(nBytes));
    if (msg.ReadFromBuffer(reader)) {
      EXPECT_LE(reader.GetNumBitsRead(), int(nBytes) * 8) << msg.GetName();
    }
    EXPECT_FALSE(TraceOf(msg).empty());
  }
}

// Records the last operation reached and answers with m_bAnswer.
class CRecordingHandler : public IClientMessageHandler {
public:
  bool m_bAnswer = true;
  std::string m_LastOperation;
  const void *m_pLastMessage = nullptr;

#define RECORD_OPERATION(operation, type)                                                                    \
  bool operation(type *msg) override {                                                                       \
    m_LastOperation = #operation;                                                                            \
    m_pLastMessage = msg;                                                                                    \
    return m_bAnswer;                                                                                        \
  }
  RECORD_OPERATION(ProcessTick, NET_Tick)
  RECORD_OPERATION(ProcessStringCmd, NET_StringCmd)
  RECORD_OPERATION(ProcessSetConVar, NET_SetConVar)
  RECORD_OPERATION(ProcessSignonState, NET_SignonState)
  RECORD_OPERATION(ProcessSplitScreenUser, NET_SplitScreenUser)
  RECORD_OPERATION(ProcessClientInfo, CLC_ClientInfo)
  RECORD_OPERATION(ProcessMove, CLC_Move)
  RECORD_OPERATION(ProcessVoiceData, CLC_VoiceData)
  RECORD_OPERATION(ProcessBaselineAck, CLC_BaselineAck)
  RECORD_OPERATION(ProcessListenEvents, CLC_ListenEvents)
  RECORD_OPERATION(ProcessRespondCvarValue, CLC_RespondCvarValue)
  RECORD_OPERATION(ProcessSplitPlayerConnect, CLC_SplitPlayerConnect)
  RECORD_OPERATION(ProcessFileCRCCheck, CLC_FileCRCCheck)
  RECORD_OPERATION(ProcessLoadingProgress, CLC_LoadingProgress)
  RECORD_OPERATION(ProcessCmdKeyValues, CLC_CmdKeyValues)
#undef RECORD_OPERATION
};

// What the type table says of one message.
struct MessageIdentity {
  int type;
  const char *name;
  int group;
  bool reliable;
  const char *operation;
};

inline void ExpectIdentity(const INetMessage &msg, const MessageIdentity &id) {
  EXPECT_EQ(msg.GetType(), id.type) << id.name;
  EXPECT_STREQ(msg.GetName(), id.name);
  EXPECT_EQ(msg.GetGroup(), id.group) << id.name;
  EXPECT_EQ(msg.IsReliable(), id.reliable) << id.name;
  EXPECT_GT(msg.GetSize(), 0) << id.name;
}
