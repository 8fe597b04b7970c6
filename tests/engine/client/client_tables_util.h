// String tables as the server would leave them in the client's container,
// for tests of the client state's tables and precache items.
#pragma once

#include "networktables/networkstringtablecontainer.h"

#include <string>

inline INetworkStringTable *CreateTable(const char *pName, int nMaxEntries = 64) {
  networkStringTableContainerClient->AllowCreation(true);
  INetworkStringTable *pTable = networkStringTableContainerClient->CreateStringTable(pName, nMaxEntries);
  networkStringTableContainerClient->AllowCreation(false);
  return pTable;
}

// A precache entry: its one byte of flags as the user data.
inline void AddEntry(INetworkStringTable *pTable, const char *pName, int flags) {
  const unsigned char data = static_cast<unsigned char>(flags);
  pTable->AddString(true, pName, 1, &data);
}
