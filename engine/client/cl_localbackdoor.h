// Switches the local network backdoor (networktables/localnetworkbackdoor.h)
// on and off for the local client: on while a single-player game's entity
// state can go straight from the engine's own server into the client
// library, off otherwise. Main thread only, once per host frame.
#pragma once

// On when "cl_localnetworkbackdoor" is set, the connection is the loopback
// channel to the running local server, no demo is recorded or played and
// the game has one player.
void CL_UpdateLocalNetworkBackdoor();
// Switching on takes over the client entities that exist; switching off
// forgets them and asks the server for a full update, so that the next
// snapshot rebuilds every entity.
void CL_SetLocalNetworkBackdoor(bool bUseBackdoor);
