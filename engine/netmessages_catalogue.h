// One object of every message type an end of a connection accepts, built for
// registering with its channel. The server-side client connection registers
// the control messages and the client-to-server messages.
#pragma once

#include "basis1/utlvector.h"

class INetMessage;
class INetMessageHandler;
class IClientMessageHandler;

// Appends the five control messages, handled by pHandler, in the order a
// connection registers them. The caller owns the objects (until a channel
// takes them).
void NetMsg_CreateControlMessages(INetMessageHandler *pHandler, CUtlVector<INetMessage *> &messages);

// Appends the control messages and then every client-to-server message, all
// handled by pHandler, in the server-side client connection's registration
// order, each at its default reliability. The caller owns the objects.
void NetMsg_CreateClientMessages(IClientMessageHandler *pHandler, CUtlVector<INetMessage *> &messages);
