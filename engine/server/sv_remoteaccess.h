// The server's remote-access listeners (administration front ends) as the
// rest of the server tells them about changes. Answered by
// seams/sv_remoteaccess_seam.cpp until remote access lands.
#pragma once

// Sends the notice "UpdatePlayers": a player became active or left.
void SV_NotifyRemoteAdminUpdatePlayers();
