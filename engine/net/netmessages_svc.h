// The server-to-client messages: everything a server sends a client after
// the handshake. Each reaches the client through IServerMessageHandler.
//
// Opaque bodies: where a message carries data another subsystem owns (string
// tables, send tables, game events, entities, sounds, voice, user and entity
// messages, paint maps) it carries it as a bit length and the bits. The
// sender fills m_DataOut; the length is taken from it when the message is
// written. The reader points m_DataIn at exactly those bits of the packet
// and never past it; m_DataIn is valid only while the packet is processed.
//
// The key-values command message lives with its client-side twin in
// netmessages_cmdkeyvalues.h.
#pragma once

#include "basis1/bitbuf.h"
#include "basis1/utlvector.h"
#include "inetmsghandler.h"
#include "mathlib/qangle.h"
#include "mathlib/vector.h"
#include "netmessage.h"

class KeyValues;

// What every class below adds to the common part: its reader, writer and
// trace text; Process calls the handler operation of the same name.
#define DECLARE_SVC_MESSAGE(name, group)                                                                     \
  NETMSG_CLASS_COMMON(svc_##name, group, IServerMessageHandler, Process##name);                              \
  bool ReadFromBuffer(bf_read &buffer) override;                                                             \
  bool WriteToBuffer(bf_write &buffer) override;                                                             \
  const char *ToString() const override;

// Limits of the text fields (buffer sizes: a text keeps at most one byte less).
constexpr int SVC_SERVERINFO_TEXT_SIZE = 260;
constexpr int SVC_CLASSINFO_NAME_SIZE = 256;
constexpr int SVC_TABLENAME_SIZE = 256;
constexpr int SVC_VOICECODEC_SIZE = 260;
constexpr int SVC_PRINT_TEXT_SIZE = 2048;
constexpr int SVC_CVARNAME_SIZE = 256;
// The largest binary key-value form a menu message carries.
constexpr int SVC_MENU_MAX_DATA = 4096;

class SVC_ServerInfo : public CNetMessage {
  DECLARE_SVC_MESSAGE(ServerInfo, NET_GROUP_SIGNON)

  int m_nProtocol = 0;     // the server's network protocol version
  int m_nServerCount = 0;  // the server's spawn count
  bool m_bIsRelay = false; // a relay (broadcast) server
  bool m_bIsDedicated = false;
  uint32 m_nClientCRC = 0;      // of the client library the server found: -1 unreadable, 0 not computed
  uint32 m_nStringTableCRC = 0; // of the string-table dictionary loaded for the map
  int m_nMaxClasses = 0;        // number of server classes
  uint32 m_nMapCRC = 0;         // of the map's lumps; 0 when not computed
  int m_nPlayerSlot = 0;        // the receiving client's slot
  int m_nMaxClients = 0;
  float m_fTickInterval = 0.0f; // seconds per tick
  char m_cOS = 'w';             // the server's platform letter
  char m_szGameDir[SVC_SERVERINFO_TEXT_SIZE] = {};
  char m_szMapName[SVC_SERVERINFO_TEXT_SIZE] = {};
  char m_szSkyName[SVC_SERVERINFO_TEXT_SIZE] = {};
  char m_szHostName[SVC_SERVERINFO_TEXT_SIZE] = {};
};

// One send-table description (the data-table exchange reads it).
class SVC_SendTable : public CNetMessage {
  DECLARE_SVC_MESSAGE(SendTable, NET_GROUP_SIGNON)

  bool m_bNeedsDecoder = false;
  int m_nLength = 0; // payload bits
  bf_read m_DataIn;
  bf_write m_DataOut;
};

class SVC_ClassInfo : public CNetMessage {
  DECLARE_SVC_MESSAGE(ClassInfo, NET_GROUP_SIGNON)

  struct class_t {
    int classID;
    char datatablename[SVC_CLASSINFO_NAME_SIZE];
    char classname[SVC_CLASSINFO_NAME_SIZE];
  };

  // True: no list follows, the client builds its classes from its own tables.
  bool m_bCreateOnClient = false;
  int m_nNumServerClasses = 0;
  CUtlVector<class_t> m_Classes; // only without m_bCreateOnClient
};

class SVC_SetPause : public CNetMessage {
  DECLARE_SVC_MESSAGE(SetPause, NET_GROUP_GENERIC)

  bool m_bPaused = false;
};

// A whole string table; the payload is its contents in the update encoding,
// or their compressed form when m_bDataCompressed.
class SVC_CreateStringTable : public CNetMessage {
  DECLARE_SVC_MESSAGE(CreateStringTable, NET_GROUP_SIGNON)

  const char *m_szTableName = nullptr; // the sender's text, or m_szTableNameBuffer once read
  int m_nMaxEntries = 0;               // a power of two
  int m_nNumEntries = 0;
  bool m_bUserDataFixedSize = false;
  int m_nUserDataSize = 0;     // bytes; only with a fixed size
  int m_nUserDataSizeBits = 0; // only with a fixed size
  bool m_bDataCompressed = false;
  bool m_bIsFilenames = false;
  int m_nLength = 0; // payload bits
  bf_read m_DataIn;
  bf_write m_DataOut;
  char m_szTableNameBuffer[SVC_TABLENAME_SIZE] = {};
};

class SVC_UpdateStringTable : public CNetMessage {
  DECLARE_SVC_MESSAGE(UpdateStringTable, NET_GROUP_STRINGTABLE)

  int m_nTableID = 0;
  int m_nChangedEntries = 0;
  int m_nLength = 0; // payload bits
  bf_read m_DataIn;
  bf_write m_DataOut;
};

class SVC_VoiceInit : public CNetMessage {
  DECLARE_SVC_MESSAGE(VoiceInit, NET_GROUP_SIGNON)

  const char *m_szVoiceCodec = nullptr; // the sender's text, or m_szVoiceCodecBuffer once read
  int m_nQuality = 0;
  char m_szVoiceCodecBuffer[SVC_VOICECODEC_SIZE] = {};
};

class SVC_VoiceData : public CNetMessage {
  DECLARE_SVC_MESSAGE(VoiceData, NET_GROUP_VOICE)

  SVC_VoiceData() { m_bReliable = false; }

  int m_nFromClient = 0; // the speaking client's slot
  bool m_bProximity = false;
  bool m_bHearing = false; // false in the copy returned to the speaker itself
  int m_nLength = 0;       // payload bits
  bf_read m_DataIn;
  bf_write m_DataOut;
};

class SVC_Print : public CNetMessage {
  DECLARE_SVC_MESSAGE(Print, NET_GROUP_GENERIC)

  SVC_Print() { m_bReliable = false; }
  explicit SVC_Print(const char *text) : SVC_Print() { m_szText = text; }

  const char *m_szText = nullptr; // the sender's text, or m_szTextBuffer once read
  char m_szTextBuffer[SVC_PRINT_TEXT_SIZE] = {};
};

// Sound records written by the game client; a reliable message holds one.
class SVC_Sounds : public CNetMessage {
  DECLARE_SVC_MESSAGE(Sounds, NET_GROUP_SOUNDS)

  bool m_bReliableSound = false;
  int m_nNumSounds = 0;
  int m_nLength = 0; // payload bits
  bf_read m_DataIn;
  bf_write m_DataOut;
};

class SVC_SetView : public CNetMessage {
  DECLARE_SVC_MESSAGE(SetView, NET_GROUP_GENERIC)

  int m_nEntityIndex = 0;
};

class SVC_FixAngle : public CNetMessage {
  DECLARE_SVC_MESSAGE(FixAngle, NET_GROUP_GENERIC)

  SVC_FixAngle() { m_bReliable = false; }

  bool m_bRelative = false;
  QAngle m_Angle{0.0f, 0.0f, 0.0f}; // degrees; travels in 16 bits each
};

class SVC_CrosshairAngle : public CNetMessage {
  DECLARE_SVC_MESSAGE(CrosshairAngle, NET_GROUP_GENERIC)

  QAngle m_Angle{0.0f, 0.0f, 0.0f};
};

class SVC_BSPDecal : public CNetMessage {
  DECLARE_SVC_MESSAGE(BSPDecal, NET_GROUP_GENERIC)

  Vector m_Pos{0.0f, 0.0f, 0.0f};
  int m_nDecalTextureIndex = 0; // in the decal precache table
  int m_nEntityIndex = 0;       // 0: the world; the model index then travels as 0
  int m_nModelIndex = 0;
  bool m_bLowPriority = false;
};

enum ESplitScreenMessageType {
  MSG_SPLITSCREEN_ADDUSER = 0,
  MSG_SPLITSCREEN_REMOVEUSER = 1,
};

class SVC_SplitScreen : public CNetMessage {
  DECLARE_SVC_MESSAGE(SplitScreen, NET_GROUP_GENERIC)

  int m_Type = MSG_SPLITSCREEN_ADDUSER;
  int m_nSlot = 0; // takes no bits with one split-screen player
  int m_nPlayerIndex = 0;
};

// A message of the server and client libraries' own, by its type number.
class SVC_UserMessage : public CNetMessage {
  DECLARE_SVC_MESSAGE(UserMessage, NET_GROUP_USERMESSAGES)

  SVC_UserMessage() { m_bReliable = false; }

  int m_nMsgType = 0;
  const char *m_szName = ""; // for traces only; not sent, not owned
  int m_nLength = 0;         // payload bits
  bf_read m_DataIn;
  bf_write m_DataOut;
};

class SVC_EntityMessage : public CNetMessage {
  DECLARE_SVC_MESSAGE(EntityMessage, NET_GROUP_ENTMESSAGES)

  SVC_EntityMessage() { m_bReliable = false; }

  int m_nEntityIndex = 0;
  int m_nClassID = 0;
  int m_nLength = 0; // payload bits
  bf_read m_DataIn;
  bf_write m_DataOut;
};

// One serialized game event.
class SVC_GameEvent : public CNetMessage {
  DECLARE_SVC_MESSAGE(GameEvent, NET_GROUP_EVENTS)

  int m_nLength = 0; // payload bits
  bf_read m_DataIn;
  bf_write m_DataOut;
};

// One snapshot's entity stream, whole or as a delta.
class SVC_PacketEntities : public CNetMessage {
  DECLARE_SVC_MESSAGE(PacketEntities, NET_GROUP_ENTITIES)

  int m_nMaxEntries = 0;
  bool m_bIsDelta = false;
  int m_nDeltaFrom = -1; // tick the delta is relative to; -1 for a full update
  int m_nBaseline = 0;   // which of the two baselines the delta refers to
  int m_nUpdatedEntries = 0;
  bool m_bUpdateBaseline = false; // copy the received entities into the other baseline
  int m_nLength = 0;              // payload bits
  bf_read m_DataIn;
  bf_write m_DataOut;
};

class SVC_TempEntities : public CNetMessage {
  DECLARE_SVC_MESSAGE(TempEntities, NET_GROUP_TEMPENTS)

  SVC_TempEntities() { m_bReliable = false; }

  int m_nNumEntries = 0;
  int m_nLength = 0; // payload bits
  bf_read m_DataIn;
  bf_write m_DataOut;
};

class SVC_Prefetch : public CNetMessage {
  DECLARE_SVC_MESSAGE(Prefetch, NET_GROUP_SOUNDS)

  enum { SOUND = 0 };

  int m_fType = SOUND; // not sent: always a sound on arrival
  int m_nSoundIndex = 0;
};

// A server plugin's dialog: a kind and a key-values tree.
class SVC_Menu : public CNetMessage {
  DECLARE_SVC_MESSAGE(Menu, NET_GROUP_GENERIC)

  SVC_Menu() = default;
  // Keeps a deep copy of the tree; the caller keeps its own.
  SVC_Menu(int type, const KeyValues *data);
  ~SVC_Menu() override;
  SVC_Menu(const SVC_Menu &) = delete;
  SVC_Menu &operator=(const SVC_Menu &) = delete;

  int m_Type = 0;                       // the dialog kind
  KeyValues *m_MenuKeyValues = nullptr; // owned
  int m_iLength = 0;                    // bytes of the binary form last written or read
};

// The event descriptors.
class SVC_GameEventList : public CNetMessage {
  DECLARE_SVC_MESSAGE(GameEventList, NET_GROUP_GENERIC)

  int m_nNumEvents = 0;
  int m_nLength = 0; // payload bits
  bf_read m_DataIn;
  bf_write m_DataOut;
};

// Asks the client for a console variable's value; answered with the cookie.
class SVC_GetCvarValue : public CNetMessage {
  DECLARE_SVC_MESSAGE(GetCvarValue, NET_GROUP_GENERIC)

  int m_iCookie = 0;
  const char *m_szCvarName = nullptr; // the sender's text, or m_szCvarNameBuffer once read
  char m_szCvarNameBuffer[SVC_CVARNAME_SIZE] = {};
};

class SVC_PaintmapData : public CNetMessage {
  DECLARE_SVC_MESSAGE(PaintmapData, NET_GROUP_PAINTMAP)

  int m_nLength = 0; // payload bits
  bf_read m_DataIn;
  bf_write m_DataOut;
};
