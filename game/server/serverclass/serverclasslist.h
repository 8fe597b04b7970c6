// The library's list of networked classes, kept sorted by network name
// without regard to ASCII letter case. The engine numbers the classes in
// list order, so class IDs do not depend on the order in which the
// library's statics register them. Filled while the library loads; read by
// the engine through CServerGameDLL::GetAllServerClasses.
#pragma once

#include "server_class.h"

// Zero-initialised, so it is valid before the first registration.
extern ServerClass *g_pServerClassHead;

// Inserts before the first record whose name compares greater; a name equal
// to one already listed goes after it. Resets the instance baseline.
void ServerClassList_Insert(ServerClass *&pHead, ServerClass *pClass);

// A server class that joins the library's list at construction.
class CServerClassRecord : public ServerClass {
public:
  CServerClassRecord(const char *pNetworkName, SendTable *pTable) : ServerClass(pNetworkName, pTable) {
    ServerClassList_Insert(g_pServerClassHead, this);
  }
};
