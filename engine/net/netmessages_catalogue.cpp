#include "netmessages_catalogue.h"

#include "netmessages_clc.h"
#include "netmessages_cmdkeyvalues.h"
#include "netmessages_net.h"

namespace {

template <typename Message, typename Handler>
void Append(Handler *pHandler, CUtlVector<INetMessage *> &messages) {
  Message *pMessage = new Message;
  pMessage->m_pMessageHandler = pHandler;
  messages.AddToTail(pMessage);
}

} // namespace

void NetMsg_CreateControlMessages(INetMessageHandler *pHandler, CUtlVector<INetMessage *> &messages) {
  Append<NET_Tick>(pHandler, messages);
  Append<NET_StringCmd>(pHandler, messages);
  Append<NET_SetConVar>(pHandler, messages);
  Append<NET_SignonState>(pHandler, messages);
  Append<NET_SplitScreenUser>(pHandler, messages);
}

void NetMsg_CreateClientMessages(IClientMessageHandler *pHandler, CUtlVector<INetMessage *> &messages) {
  NetMsg_CreateControlMessages(pHandler, messages);
  Append<CLC_ClientInfo>(pHandler, messages);
  Append<CLC_Move>(pHandler, messages);
  Append<CLC_VoiceData>(pHandler, messages);
  Append<CLC_BaselineAck>(pHandler, messages);
  Append<CLC_ListenEvents>(pHandler, messages);
  Append<CLC_RespondCvarValue>(pHandler, messages);
  Append<CLC_FileCRCCheck>(pHandler, messages);
  Append<CLC_SplitPlayerConnect>(pHandler, messages);
  Append<CLC_LoadingProgress>(pHandler, messages);
  Append<CLC_CmdKeyValues>(pHandler, messages);
}
