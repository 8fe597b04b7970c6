// The receivers of network messages. A channel's owner registers one object
// of every message type it accepts, with itself as the handler; every
// operation answers false when the message must drop the packet.
#pragma once

class NET_Tick;
class NET_StringCmd;
class NET_SetConVar;
class NET_SignonState;
class NET_SplitScreenUser;

class CLC_ClientInfo;
class CLC_Move;
class CLC_VoiceData;
class CLC_BaselineAck;
class CLC_ListenEvents;
class CLC_RespondCvarValue;
class CLC_SplitPlayerConnect;
class CLC_FileCRCCheck;
class CLC_LoadingProgress;
class CLC_CmdKeyValues;

class SVC_Print;
class SVC_ServerInfo;
class SVC_SendTable;
class SVC_ClassInfo;
class SVC_SetPause;
class SVC_CreateStringTable;
class SVC_UpdateStringTable;
class SVC_VoiceInit;
class SVC_VoiceData;
class SVC_Sounds;
class SVC_SetView;
class SVC_FixAngle;
class SVC_CrosshairAngle;
class SVC_BSPDecal;
class SVC_GameEvent;
class SVC_UserMessage;
class SVC_EntityMessage;
class SVC_PacketEntities;
class SVC_TempEntities;
class SVC_Prefetch;
class SVC_Menu;
class SVC_GameEventList;
class SVC_GetCvarValue;
class SVC_SplitScreen;
class SVC_CmdKeyValues;
class SVC_PaintmapData;

// The control messages, accepted at both ends.
class INetMessageHandler {
public:
  virtual ~INetMessageHandler() = default;
  virtual bool ProcessTick(NET_Tick *msg) = 0;
  virtual bool ProcessStringCmd(NET_StringCmd *msg) = 0;
  virtual bool ProcessSetConVar(NET_SetConVar *msg) = 0;
  virtual bool ProcessSignonState(NET_SignonState *msg) = 0;
  virtual bool ProcessSplitScreenUser(NET_SplitScreenUser *msg) = 0;
};

// What a server hears from a client (the server-side client connection).
class IClientMessageHandler : public INetMessageHandler {
public:
  virtual bool ProcessClientInfo(CLC_ClientInfo *msg) = 0;
  virtual bool ProcessMove(CLC_Move *msg) = 0;
  virtual bool ProcessVoiceData(CLC_VoiceData *msg) = 0;
  virtual bool ProcessBaselineAck(CLC_BaselineAck *msg) = 0;
  virtual bool ProcessListenEvents(CLC_ListenEvents *msg) = 0;
  virtual bool ProcessRespondCvarValue(CLC_RespondCvarValue *msg) = 0;
  virtual bool ProcessSplitPlayerConnect(CLC_SplitPlayerConnect *msg) = 0;
  virtual bool ProcessFileCRCCheck(CLC_FileCRCCheck *msg) = 0;
  virtual bool ProcessLoadingProgress(CLC_LoadingProgress *msg) = 0;
  virtual bool ProcessCmdKeyValues(CLC_CmdKeyValues *msg) = 0;
};

// What a client hears from a server (the client connection state).
class IServerMessageHandler : public INetMessageHandler {
public:
  virtual bool ProcessPrint(SVC_Print *msg) = 0;
  virtual bool ProcessServerInfo(SVC_ServerInfo *msg) = 0;
  virtual bool ProcessSendTable(SVC_SendTable *msg) = 0;
  virtual bool ProcessClassInfo(SVC_ClassInfo *msg) = 0;
  virtual bool ProcessSetPause(SVC_SetPause *msg) = 0;
  virtual bool ProcessCreateStringTable(SVC_CreateStringTable *msg) = 0;
  virtual bool ProcessUpdateStringTable(SVC_UpdateStringTable *msg) = 0;
  virtual bool ProcessVoiceInit(SVC_VoiceInit *msg) = 0;
  virtual bool ProcessVoiceData(SVC_VoiceData *msg) = 0;
  virtual bool ProcessSounds(SVC_Sounds *msg) = 0;
  virtual bool ProcessSetView(SVC_SetView *msg) = 0;
  virtual bool ProcessFixAngle(SVC_FixAngle *msg) = 0;
  virtual bool ProcessCrosshairAngle(SVC_CrosshairAngle *msg) = 0;
  virtual bool ProcessBSPDecal(SVC_BSPDecal *msg) = 0;
  virtual bool ProcessGameEvent(SVC_GameEvent *msg) = 0;
  virtual bool ProcessUserMessage(SVC_UserMessage *msg) = 0;
  virtual bool ProcessEntityMessage(SVC_EntityMessage *msg) = 0;
  virtual bool ProcessPacketEntities(SVC_PacketEntities *msg) = 0;
  virtual bool ProcessTempEntities(SVC_TempEntities *msg) = 0;
  virtual bool ProcessPrefetch(SVC_Prefetch *msg) = 0;
  virtual bool ProcessMenu(SVC_Menu *msg) = 0;
  virtual bool ProcessGameEventList(SVC_GameEventList *msg) = 0;
  virtual bool ProcessGetCvarValue(SVC_GetCvarValue *msg) = 0;
  virtual bool ProcessSplitScreen(SVC_SplitScreen *msg) = 0;
  virtual bool ProcessCmdKeyValues(SVC_CmdKeyValues *msg) = 0;
  virtual bool ProcessPaintmapData(SVC_PaintmapData *msg) = 0;
};
