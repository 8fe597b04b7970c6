// The once-per-frame simulation pass: every entity due on the simulation
// list runs one step of its move type with its thinks, at the frame's start
// time. Main (server) thread only, inside the model cache's lock.
#pragma once

class CBaseEntity;

// The pass; without simulating (paused) only the players run.
void Physics_RunThinkFunctions(bool simulating);
// One entity's step; player-driven and server-only entities specially.
void Physics_SimulateEntity(CBaseEntity *pEntity);

// "sv_teststepsimulation", copied at the start of every pass: stepping
// entities are simulated every tick.
extern bool g_bTestMoveTypeStepSimulation;
