#include "netmessages_catalogue.h"

#include "netmessages_cmdkeyvalues.h"
#include "netmessages_svc.h"

void SVC_CreateAllMessages(IServerMessageHandler *pHandler, CUtlVector<INetMessage *> &messages) {
  NetMsg_CreateControlMessages(pHandler, messages);
  auto add = [&](auto *pMessage) {
    pMessage->m_pMessageHandler = pHandler;
    messages.AddToTail(pMessage);
  };
  add(new SVC_Print);
  add(new SVC_ServerInfo);
  add(new SVC_SendTable);
  add(new SVC_ClassInfo);
  add(new SVC_SetPause);
  add(new SVC_CreateStringTable);
  add(new SVC_UpdateStringTable);
  add(new SVC_VoiceInit);
  add(new SVC_VoiceData);
  add(new SVC_Sounds);
  add(new SVC_SetView);
  add(new SVC_FixAngle);
  add(new SVC_CrosshairAngle);
  add(new SVC_BSPDecal);
  add(new SVC_GameEvent);
  add(new SVC_UserMessage);
  add(new SVC_EntityMessage);
  add(new SVC_PacketEntities);
  add(new SVC_TempEntities);
  add(new SVC_Prefetch);
  add(new SVC_Menu);
  add(new SVC_GameEventList);
  add(new SVC_GetCvarValue);
  add(new SVC_SplitScreen);
  add(new SVC_CmdKeyValues);
  add(new SVC_PaintmapData);
}
