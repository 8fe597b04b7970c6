// The dev-shots mode: with -makedevshots the engine loads every map of a
// list in turn; in each, the server library's dev-shot system takes its
// screenshots ("devshots_screenshot") and asks for the next map
// ("devshots_nextmap"); after the last map the engine quits. Main thread.
#pragma once

// At game-folder initialisation: -makedevshots makes the generator active.
void DevShotGenerator_Init();
void DevShotGenerator_Shutdown();
// At host initialisation: builds the map list and requests the first map.
void DevShotGenerator_Start();
// Requests the next map, or "quit" past the last one; nothing while inactive.
void DevShotGenerator_NextMap();
