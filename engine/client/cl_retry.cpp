// Connecting again to the addresses of the last connection attempt.
#include "client/cl_main.h"

#include "client/client.h"
#include "client/splitscreen.h"
#include "console/cmd.h"

#include "basis0/dbg.h"

#include <string>

void CL_RetryConnection() {
  const ConnectAddressList &addresses = GetBaseLocalClient().GetConnectAddresses();
  if (addresses.Count() == 0) {
    ConMsg("Can't retry, no previous connection\n");
    return;
  }
  ConMsg("Commencing connection retry to ");
  // The connect command's splitter takes the quotes off again.
  std::string command = "connect ";
  for (int i = 0; i < addresses.Count(); ++i) {
    ConMsg("%s(%s)", addresses[i].m_Name.Get(), addresses[i].m_Address.Get());
    command += "\"" + std::string(addresses[i].m_Address.Get()) + "\" ";
  }
  ConMsg("\n");
  command += "\n";
  Cbuf_AddText(SplitScreen().GetActiveSplitScreenPlayerSlot(), command.c_str());
}
