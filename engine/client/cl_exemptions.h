// Commands of the client library's menus, spectator view, overview map,
// scoreboard and captions that may run inside a client fence.
#pragma once

// Adds them to the engine's client-command exemption set at client start-up.
void ClientCommandExemptions();
