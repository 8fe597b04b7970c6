// The messages a client sends its server after the handshake, handed to an
// IClientMessageHandler (the server-side client connection). The key-value
// command is in netmessages_cmdkeyvalues.h.
#pragma once

#include "netmessage.h"
#include "netmessages_net.h"

#include "basis1/bitbuf.h"
#include "basis1/checksum_crc.h"
#include "inetmsghandler.h"

class CLC_ClientInfo : public CNetMessage {
  NETMSG_CLASS_COMMON(clc_ClientInfo, NET_GROUP_GENERIC, IClientMessageHandler, ProcessClientInfo);

public:
  static constexpr int MAX_PLAYER_NAME_LENGTH = 32; // terminator included
  static constexpr int MAX_CUSTOM_FILES = 4;

  bool ReadFromBuffer(bf_read &buffer) override;
  bool WriteToBuffer(bf_write &buffer) override;
  const char *ToString() const override;

  int m_nServerCount = 0; // spawn count of the server information answered
  CRC32_t m_nSendTableCRC = 0;
  bool m_bIsRelay = false;         // a relay server connecting as a spectator
  uint32 m_nPlatformAccountID = 0; // 0 when there is none; the server does not use it
  char m_szPlayerName[MAX_PLAYER_NAME_LENGTH] = {};
  CRC32_t m_nCustomFiles[MAX_CUSTOM_FILES] = {}; // 0: no such file
};

class CLC_Move : public CNetMessage {
  NETMSG_CLASS_COMMON(clc_Move, NET_GROUP_MOVE, IClientMessageHandler, ProcessMove);

public:
  static constexpr int NEW_COMMANDS_BITS = 4;
  static constexpr int BACKUP_COMMANDS_BITS = 3;
  static constexpr int LENGTH_BITS = 16;

  CLC_Move() { m_bReliable = false; }

  bool ReadFromBuffer(bf_read &buffer) override;
  // Refuses a payload longer than its 16-bit length can say.
  bool WriteToBuffer(bf_write &buffer) override;
  const char *ToString() const override;

  int m_nNewCommands = 0;    // 0..15
  int m_nBackupCommands = 0; // 0..7
  int m_nLength = 0;         // payload bits
  bf_read m_DataIn;          // after a read: the payload, valid during Process
  bf_write m_DataOut;        // to send: the user commands written here
};

class CLC_VoiceData : public CNetMessage {
  NETMSG_CLASS_COMMON(clc_VoiceData, NET_GROUP_VOICE, IClientMessageHandler, ProcessVoiceData);

public:
  static constexpr int LENGTH_BITS = 16;

  CLC_VoiceData() { m_bReliable = false; }

  bool ReadFromBuffer(bf_read &buffer) override;
  bool WriteToBuffer(bf_write &buffer) override;
  const char *ToString() const override;

  int m_nLength = 0;  // payload bits
  uint64 m_xuid = 0;  // the speaking player's identifier
  bf_read m_DataIn;   // after a read: the compressed voice, valid during Process
  bf_write m_DataOut; // to send
};

class CLC_BaselineAck : public CNetMessage {
  NETMSG_CLASS_COMMON(clc_BaselineAck, NET_GROUP_ENTITIES, IClientMessageHandler, ProcessBaselineAck);

public:
  CLC_BaselineAck() = default;
  CLC_BaselineAck(int nBaselineTick, int nBaselineNr)
      : m_nBaselineTick(nBaselineTick), m_nBaselineNr(nBaselineNr) {}

  bool ReadFromBuffer(bf_read &buffer) override;
  bool WriteToBuffer(bf_write &buffer) override;
  const char *ToString() const override;

  int m_nBaselineTick = 0; // the snapshot copied into the baseline
  int m_nBaselineNr = 0;   // which of the two baselines, 0 or 1
};

class CLC_ListenEvents : public CNetMessage {
  NETMSG_CLASS_COMMON(clc_ListenEvents, NET_GROUP_STRINGCMD, IClientMessageHandler, ProcessListenEvents);

public:
  static constexpr int MAX_EVENT_NUMBER = 512;
  static constexpr int EVENT_WORDS = MAX_EVENT_NUMBER / 32;

  void SetEvent(int nEventID, bool bListen);
  bool IsEventSet(int nEventID) const;

  bool ReadFromBuffer(bf_read &buffer) override;
  bool WriteToBuffer(bf_write &buffer) override;
  const char *ToString() const override;

  // Bit n (bit n % 32 of word n / 32): the client wants events of id n.
  uint32 m_EventArray[EVENT_WORDS] = {};
};

// Outcome of a server's query of a client variable. A fixed underlying type,
// since a received status may be any 4-bit value.
enum EQueryCvarValueStatus : int {
  eQueryCvarValueStatus_ValueIntact = 0,
  eQueryCvarValueStatus_CvarNotFound = 1,
  eQueryCvarValueStatus_NotACvar = 2,
  eQueryCvarValueStatus_CvarProtected = 3,
};

class CLC_RespondCvarValue : public CNetMessage {
  NETMSG_CLASS_COMMON(clc_RespondCvarValue, NET_GROUP_GENERIC, IClientMessageHandler,
                      ProcessRespondCvarValue);

public:
  static constexpr int MAX_TEXT_LENGTH = 256; // terminator included
  static constexpr int STATUS_BITS = 4;       // signed

  bool ReadFromBuffer(bf_read &buffer) override;
  bool WriteToBuffer(bf_write &buffer) override;
  const char *ToString() const override;

  int m_iCookie = 0; // of the query answered
  EQueryCvarValueStatus m_eStatusCode = eQueryCvarValueStatus_ValueIntact;
  char m_szCvarName[MAX_TEXT_LENGTH] = {};
  char m_szCvarValue[MAX_TEXT_LENGTH] = {}; // empty unless the status is 0
};

class CLC_FileCRCCheck : public CNetMessage {
  NETMSG_CLASS_COMMON(clc_FileCRCCheck, NET_GROUP_GENERIC, IClientMessageHandler, ProcessFileCRCCheck);

public:
  static constexpr int MAX_TEXT_LENGTH = 260; // terminator included

  bool ReadFromBuffer(bf_read &buffer) override;
  bool WriteToBuffer(bf_write &buffer) override;
  const char *ToString() const override;

  char m_szPathID[MAX_TEXT_LENGTH] = {};
  char m_szFilename[MAX_TEXT_LENGTH] = {};
  CRC32_t m_CRC = 0; // of the file as the client has it
};

class CLC_LoadingProgress : public CNetMessage {
  NETMSG_CLASS_COMMON(clc_LoadingProgress, NET_GROUP_GENERIC, IClientMessageHandler, ProcessLoadingProgress);

public:
  CLC_LoadingProgress() = default;
  explicit CLC_LoadingProgress(int nProgress) : m_nProgress(nProgress) {}

  bool ReadFromBuffer(bf_read &buffer) override;
  bool WriteToBuffer(bf_write &buffer) override;
  const char *ToString() const override;

  int m_nProgress = 0; // 0..255
};

// The user settings of a split-screen player being added; the same wire form
// as NET_SetConVar. Also written whole, type included, into the connect request.
class CLC_SplitPlayerConnect : public CNetMessage {
  NETMSG_CLASS_COMMON(clc_SplitPlayerConnect, NET_GROUP_GENERIC, IClientMessageHandler,
                      ProcessSplitPlayerConnect);

public:
  bool ReadFromBuffer(bf_read &buffer) override { return NET_SetConVar::ReadConVars(buffer, m_ConVars); }
  bool WriteToBuffer(bf_write &buffer) override;
  const char *ToString() const override;

  CUtlVector<NET_SetConVar::cvar_t> m_ConVars;
};
