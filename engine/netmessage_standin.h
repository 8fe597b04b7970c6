// Stand-in for the shared parts of the message classes (the class macro and
// the opaque-payload helpers) that the message base provides; they answer
// here until it does. Remove this file and its include at merge.
#pragma once

#include "netmessage.h"

#ifndef NETMSG_CLASS_COMMON
#define NETMSG_CLASS_COMMON(msgType, msgGroup, handlerInterface, handlerOperation)                           \
public:                                                                                                      \
  bool Process() override {                                                                                  \
    Assert(m_pMessageHandler);                                                                               \
    return m_pMessageHandler && m_pMessageHandler->handlerOperation(this);                                   \
  }                                                                                                          \
  int GetType() const override { return msgType; }                                                           \
  int GetGroup() const override { return msgGroup; }                                                         \
  const char *GetName() const override { return #msgType; }                                                  \
  int GetSize() const override { return int(sizeof(*this)); }                                                \
  handlerInterface *m_pMessageHandler = nullptr
#endif

bool NetMsg_ReadPayload(bf_read &buffer, int nLengthBits, bf_read &payload);
bool NetMsg_WritePayload(bf_write &buffer, const bf_write &payload);
