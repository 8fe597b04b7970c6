// The engine's two string table containers as the game libraries reach
// them: the server library's and the client library's.
#include "basis1/interface.h"
#include "networktables/networkstringtablecontainer.h"

namespace {

void *CreateServerStringTables() {
  return static_cast<INetworkStringTableContainer *>(networkStringTableContainerServer);
}
void *CreateClientStringTables() {
  return static_cast<INetworkStringTableContainer *>(networkStringTableContainerClient);
}

InterfaceReg s_ServerStringTablesReg(CreateServerStringTables, INTERFACENAME_NETWORKSTRINGTABLESERVER);
InterfaceReg s_ClientStringTablesReg(CreateClientStringTables, INTERFACENAME_NETWORKSTRINGTABLECLIENT);

} // namespace
