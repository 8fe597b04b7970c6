// The client library's prediction as the engine drives it around entity
// updates. Served by the client library under "VClientPrediction001"; the
// engine keeps the pointer, never frees it. Main thread only.
#pragma once

#define VCLIENT_PREDICTION_INTERFACE_VERSION "VClientPrediction001"

class IPrediction {
public:
  virtual void Init() = 0;
  virtual void Shutdown() = 0;
  // Before an entity update is applied: how many commands the server newly
  // acknowledged, the packet's sequence number and the server ticks since
  // the last acknowledgement.
  virtual void PreEntityPacketReceived(int commandsAcknowledged, int currentWorldUpdatePacket,
                                       int serverTicksElapsed) = 0;
  // After a packet whose entity update matched the delta tick.
  virtual void PostNetworkDataReceived(int commandsAcknowledged) = 0;
  // A full (non-delta) entity update arrived.
  virtual void OnReceivedUncompressedPacket() = 0;
  // Runs the commands not yet acknowledged: from the server tick startframe
  // (valid when an entity update arrived), with the last acknowledged and
  // the last outgoing command.
  virtual void Update(int startframe, bool validframe, int incoming_acknowledged, int outgoing_command) = 0;

protected:
  ~IPrediction() = default;
};
