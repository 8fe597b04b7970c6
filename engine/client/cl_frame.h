// The client's network work in the host frame: every client tick reads the
// client socket into the base client state (connectionless packets and the
// channel's datagrams), then runs the state's frame (resends, reservations,
// the event listener list). Main thread.
#pragma once

// The base client's clock by one tick (none while paused); the client
// library's global variables follow it.
void CL_AdvanceClientTick();
// Reads the client socket; on the final tick of a frame also drops a
// connection whose channel timed out or whose server went away.
void CL_ReadPackets(bool bFinalTick);
// Disconnects every split-screen slot's client state (one slot here).
void CL_Disconnect(bool bShowMainMenu);
