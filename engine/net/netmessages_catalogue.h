// One object of every message type an end of a connection accepts, built for
// registering with its channel, in the order that end registers them. Each
// side has one function; both start with the control messages.
#pragma once

#include "basis1/utlvector.h"

class INetMessage;
class INetMessageHandler;
class IClientMessageHandler;
class IServerMessageHandler;

// Appends the five control messages, handled by pHandler, in the order a
// connection registers them. The caller owns the objects (until a channel
// takes them).
void NetMsg_CreateControlMessages(INetMessageHandler *pHandler, CUtlVector<INetMessage *> &messages);

// The server-side client connection's messages: the control messages and
// then every client-to-server message, all handled by pHandler, each at its
// default reliability. The caller owns the objects.
void NetMsg_CreateClientMessages(IClientMessageHandler *pHandler, CUtlVector<INetMessage *> &messages);

// The client connection's messages: the control messages and then every
// server-to-client message, the key-values command among them, all handled
// by pHandler, each at its default reliability. The caller owns the objects.
void SVC_CreateAllMessages(IServerMessageHandler *pHandler, CUtlVector<INetMessage *> &messages);
