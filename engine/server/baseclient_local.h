// What the connection's sign-on and snapshot files share.
#pragma once

class bf_write;
class NET_SignonState;
struct StringTableCreateData;

// The string-table container's create writer: one message each (the update
// writer is in baseclient.h).
bool SV_WriteCreateStringTable(const StringTableCreateData &create, bf_write &buf);

// Every sign-on state the server sends names the host's current level.
void BaseClient_SetSignonMapName(NET_SignonState &msg);

class NET_SetConVar;
// The replicated variables a remote client must take over: those whose
// value differs from the default. None when there are more than one
// message can carry.
void SV_FillReplicatedConVars(NET_SetConVar &convars);
