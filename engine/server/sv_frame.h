// The game server's tick as the host drives it: read the socket, run the
// base server's frame, advance the tick, let the server library think and
// send the snapshots, possibly deferred until after the client's frame.
// Main thread, or the server job in threaded-server mode.
#pragma once

// Declared for the host in host/loop_external.h as well.
void SV_Frame(bool bFinalTick);
// PreClientUpdate, the snapshots, and the string tables' next tick.
void SV_SendClientMessagesStep(bool bSimulating);
// Runs and deletes the pending deferred send, if any; the host calls it
// after the client's frame.
void SV_RunDeferredSend();
bool SV_ShouldSimulate();
void SV_RunServerThink(bool bSimulating);
// The tools ask the next send step to send even while paused.
void SV_ForceSendDuringPause();
