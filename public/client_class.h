// The client library's list of networked classes: each ties a network name to
// its receive table and to the function that creates the client entity. The
// engine writes only the class ID, when it links the list to the server's.
#pragma once

#include "dt_recv.h"

class IClientNetworkable;

using CreateClientClassFn = IClientNetworkable *(*)(int entnum, int serialNum);
using CreateEventFn = void *(*)();

class ClientClass {
public:
  ClientClass(const char *pNetworkName, CreateClientClassFn createFn, CreateEventFn createEventFn,
              RecvTable *pRecvTable)
      : m_pCreateFn(createFn), m_pCreateEventFn(createEventFn), m_pNetworkName(pNetworkName),
        m_pRecvTable(pRecvTable) {}

  const char *GetName() const { return m_pNetworkName; }

  CreateClientClassFn m_pCreateFn = nullptr;
  CreateEventFn m_pCreateEventFn = nullptr; // the client library's own; the engine never calls it
  const char *m_pNetworkName = nullptr;
  RecvTable *m_pRecvTable = nullptr;
  ClientClass *m_pNext = nullptr;
  int32 m_ClassID = 0;
};
