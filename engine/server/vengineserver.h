// The engine-server interface ("VEngineServer022", public/eiface.h) as the
// rest of the engine sees it: the flags the server library sets through it.
// Server-frame thread.
#pragma once

// The no-clip flag: with it set, a view point outside the world sees
// everything.
bool SV_NoClipEnabled();
// Each host frame lasts exactly one tick while the server library asks.
bool SV_IsDedicatedServerBenchmarkMode();
