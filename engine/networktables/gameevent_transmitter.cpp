// The event transmitter: with "-transmitevents <address:port>" on the
// command line, each event fired client side (or any event in the
// "ferrule2" game) that is not local goes out as one UDP packet from the
// client socket: the event name, zero-terminated, then the serialized event.
// No network channel and no compression; a tool on the other end listens.
#include "gameeventmanager.h"

#include "basis0/icommandline.h"
#include "basis1/bitbuf.h"
#include "basis1/netadr.h"
#include "net/net.h"

namespace {

netadr_t s_TransmitAddress;

} // namespace

void GameEventTransmitter_Init() {
  s_TransmitAddress.Clear();
  if (const char *pAddress = CommandLine()->ParmValue("-transmitevents"))
    s_TransmitAddress.SetFromString(pAddress, false); // no name resolution
}

void GameEventTransmitter_Transmit(CGameEventManager &manager, IGameEvent *event) {
  if (!event || !s_TransmitAddress.IsValid() || event->IsLocal())
    return;
  unsigned char data[MAX_EVENT_BYTES];
  bf_write buf("GameEventTransmitter", data, sizeof(data));
  buf.WriteString(event->GetName());
  if (!manager.SerializeEvent(event, &buf)) {
    DevMsg("GameEventTransmitter: failed to serialize event '%s'.\n", event->GetName());
    return;
  }
  NET_SendPacket(nullptr, NS_CLIENT, s_TransmitAddress, data, buf.GetNumBytesWritten());
}
