// One network message: a 6-bit type number followed by the message's own
// fields in a channel's bit stream. Concrete messages derive from
// CNetMessage (engine/netmessage.h); the channel that registered a message
// owns it and reuses it for every arrival of its type.
#pragma once

class bf_read;
class bf_write;
class INetChannel;

// Flow-statistics groups: indexes of a channel's per-group bit counters.
// 15 (NET_GROUP_TOTAL) asks for all groups at once.
enum {
  NET_GROUP_GENERIC = 0,
  NET_GROUP_LOCALPLAYER = 1, // no message uses 1 or 2
  NET_GROUP_OTHERPLAYERS = 2,
  NET_GROUP_ENTITIES = 3,
  NET_GROUP_SOUNDS = 4,
  NET_GROUP_EVENTS = 5,
  NET_GROUP_TEMPENTS = 6,
  NET_GROUP_USERMESSAGES = 7,
  NET_GROUP_ENTMESSAGES = 8,
  NET_GROUP_VOICE = 9,
  NET_GROUP_STRINGTABLE = 10,
  NET_GROUP_MOVE = 11,
  NET_GROUP_STRINGCMD = 12,
  NET_GROUP_SIGNON = 13,
  NET_GROUP_PAINTMAP = 14,
  NET_GROUP_TOTAL = 15,
};

class INetMessage {
public:
  virtual ~INetMessage() = default;

  virtual void SetNetChannel(INetChannel *netchan) = 0;
  virtual void SetReliable(bool state) = 0;
  // Hands the message to its handler; the handler's answer.
  virtual bool Process() = 0;
  // The fields after the type number; false when the reader overflowed or a
  // field was out of range.
  virtual bool ReadFromBuffer(bf_read &buffer) = 0;
  // The type number, then the fields; false when the writer overflowed or a
  // named limit was passed.
  virtual bool WriteToBuffer(bf_write &buffer) = 0;
  virtual bool IsReliable() const = 0;
  virtual int GetType() const = 0;
  virtual int GetGroup() const = 0;
  virtual const char *GetName() const = 0;
  virtual INetChannel *GetNetChannel() const = 0;
  // One line for traces, in a buffer shared by every message: valid until
  // the next ToString of any message.
  virtual const char *ToString() const = 0;
  virtual int GetSize() const = 0;
};
