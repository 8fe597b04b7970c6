// The two messages that carry a KeyValues tree: a client's command to its
// server and a server's to its client. Both have the same wire form.
#pragma once

#include "netmessage.h"

#include "inetmsghandler.h"

class KeyValues;

// Owns one tree and frees it with the message. Has no type of its own.
class Base_CmdKeyValues : public CNetMessage {
public:
  explicit Base_CmdKeyValues(KeyValues *pKeyValues = nullptr) : m_pKeyValues(pKeyValues) {}
  ~Base_CmdKeyValues() override;
  Base_CmdKeyValues(const Base_CmdKeyValues &) = delete;
  Base_CmdKeyValues &operator=(const Base_CmdKeyValues &) = delete;

  KeyValues *GetKeyValues() const { return m_pKeyValues; }

  // A 32-bit byte count, then the tree in its binary form with numbers
  // big-endian. The reader refuses a negative count, one longer than the rest
  // of the packet, and bytes that are not a whole tree.
  bool ReadFromBuffer(bf_read &buffer) override;
  // False without writing when there is no tree or it cannot be serialized.
  bool WriteToBuffer(bf_write &buffer) override;
  const char *ToString() const override;

protected:
  KeyValues *m_pKeyValues; // owned
};

class CLC_CmdKeyValues : public Base_CmdKeyValues {
  NETMSG_CLASS_COMMON(clc_CmdKeyValues, NET_GROUP_GENERIC, IClientMessageHandler, ProcessCmdKeyValues);

public:
  // Takes ownership of the tree.
  explicit CLC_CmdKeyValues(KeyValues *pKeyValues = nullptr) : Base_CmdKeyValues(pKeyValues) {}
};

class SVC_CmdKeyValues : public Base_CmdKeyValues {
  NETMSG_CLASS_COMMON(svc_CmdKeyValues, NET_GROUP_GENERIC, IServerMessageHandler, ProcessCmdKeyValues);

public:
  // Takes ownership of the tree.
  explicit SVC_CmdKeyValues(KeyValues *pKeyValues = nullptr) : Base_CmdKeyValues(pKeyValues) {}
};
