// The control messages, accepted at both ends of a channel and handed to an
// INetMessageHandler: the tick marker, text commands, console-variable
// assignments, sign-on progress and the split-screen user.
#pragma once

#include "netmessage.h"

#include "basis1/utlvector.h"
#include "inetmsghandler.h"

// Sign-on states: one numbering for the server's side of a connection, the
// client state and the sign-on state message.
enum {
  SIGNONSTATE_NONE = 0,      // no connection (a free server slot)
  SIGNONSTATE_CHALLENGE = 1, // the client waits for a challenge; the server never uses it
  SIGNONSTATE_CONNECTED = 2, // channel up, server information not yet sent
  SIGNONSTATE_NEW = 3,       // server information, tables and string-table baselines sent
  SIGNONSTATE_PRESPAWN = 4,  // sign-on buffer sent
  SIGNONSTATE_SPAWN = 5,     // player spawned, waiting for the client to confirm
  SIGNONSTATE_FULL = 6,      // snapshots flow
  SIGNONSTATE_CHANGELEVEL = 7,
};

// The split-screen slot travels in this many bits: one split-screen player,
// so the slot takes no room on the wire and always reads as 0.
constexpr int NETMSG_SPLITSCREEN_SLOT_BITS = 0;

class NET_Tick : public CNetMessage {
  NETMSG_CLASS_COMMON(net_Tick, NET_GROUP_GENERIC, INetMessageHandler, ProcessTick);

public:
  NET_Tick() { m_bReliable = false; }
  NET_Tick(int tick, float flHostFrameTime, float flHostFrameTimeStdDeviation);

  bool ReadFromBuffer(bf_read &buffer) override;
  bool WriteToBuffer(bf_write &buffer) override;
  const char *ToString() const override;

  int m_nTick = 0;
  // Seconds; they travel in 16 bits of 0.00001 s, so 0..0.65535.
  float m_flHostFrameTime = 0.0f;
  float m_flHostFrameTimeStdDeviation = 0.0f;
};

// The limit of a command text on reading, terminator included.
constexpr int NETMSG_STRINGCMD_MAX = 1024;

class NET_StringCmd : public CNetMessage {
  NETMSG_CLASS_COMMON(net_StringCmd, NET_GROUP_STRINGCMD, INetMessageHandler, ProcessStringCmd);

public:
  // The text is not copied: it must outlive the message's write.
  explicit NET_StringCmd(const char *pCommand = nullptr) : m_szCommand(pCommand) {}

  bool ReadFromBuffer(bf_read &buffer) override;
  // Refuses a text the far end could not read (NETMSG_STRINGCMD_MAX or more
  // bytes) instead of sending it to fail there.
  bool WriteToBuffer(bf_write &buffer) override;
  const char *ToString() const override;

  const char *m_szCommand; // points at m_szCommandBuffer after a read
  char m_szCommandBuffer[NETMSG_STRINGCMD_MAX] = {};
};

class NET_SetConVar : public CNetMessage {
  NETMSG_CLASS_COMMON(net_SetConVar, NET_GROUP_STRINGCMD, INetMessageHandler, ProcessSetConVar);

public:
  static constexpr int MAX_NAME_LENGTH = 260; // terminator included, as the value
  // The count travels in 8 bits.
  static constexpr int MAX_CONVARS = 255;

  struct cvar_t {
    char name[MAX_NAME_LENGTH];
    char value[MAX_NAME_LENGTH];
  };

  NET_SetConVar() = default;
  NET_SetConVar(const char *pName, const char *pValue) { AddConVar(pName, pValue); }

  // Copies (and cuts to the field size) one name and value.
  void AddConVar(const char *pName, const char *pValue) { AppendConVar(m_ConVars, pName, pValue); }
  static void AppendConVar(CUtlVector<cvar_t> &convars, const char *pName, const char *pValue);

  bool ReadFromBuffer(bf_read &buffer) override { return ReadConVars(buffer, m_ConVars); }
  bool WriteToBuffer(bf_write &buffer) override;
  const char *ToString() const override;

  // The list's wire form, shared with the split-screen player's connect
  // message: count in 8 bits, then name and value per variable. The writer
  // refuses more than MAX_CONVARS, which the count could not carry.
  static bool WriteConVars(bf_write &buffer, const CUtlVector<cvar_t> &convars);
  static bool ReadConVars(bf_read &buffer, CUtlVector<cvar_t> &convars);

  CUtlVector<cvar_t> m_ConVars;
};

class NET_SignonState : public CNetMessage {
  NETMSG_CLASS_COMMON(net_SignonState, NET_GROUP_SIGNON, INetMessageHandler, ProcessSignonState);

public:
  // Limits of the two byte runs on reading; the level name's includes its
  // zero byte, so a name has at most 31 characters.
  static constexpr int MAX_PLAYER_LIST_BYTES = 4160;
  static constexpr int MAX_MAP_NAME_BYTES = 32;

  NET_SignonState() = default;
  NET_SignonState(int nState, int nSpawnCount) : m_nSignonState(nState), m_nSpawnCount(nSpawnCount) {}

  // Copies the level name; the writer refuses one the far end would reject.
  void SetMapName(const char *pMapName);
  const char *GetMapName() const { return m_szMapName; }

  bool ReadFromBuffer(bf_read &buffer) override;
  bool WriteToBuffer(bf_write &buffer) override;
  const char *ToString() const override;

  int m_nSignonState = 0; // sign-on states 0..7 of the connection
  int m_nSpawnCount = 0;
  int m_nNumServerPlayers = 0;
  CUtlVector<uint8> m_PlayerList; // opaque; every sender here sends it empty

private:
  // Roomier than the wire allows, so that the writer sees and refuses an
  // overlong name; always terminated.
  char m_szMapName[260] = {};
};

class NET_SplitScreenUser : public CNetMessage {
  NETMSG_CLASS_COMMON(net_SplitScreenUser, NET_GROUP_GENERIC, INetMessageHandler, ProcessSplitScreenUser);

public:
  NET_SplitScreenUser() = default;
  explicit NET_SplitScreenUser(int nSlot) : m_nSlot(nSlot) {}

  bool ReadFromBuffer(bf_read &buffer) override;
  bool WriteToBuffer(bf_write &buffer) override;
  const char *ToString() const override;

  int m_nSlot = -1;
};
