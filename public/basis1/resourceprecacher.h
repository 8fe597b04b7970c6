// Connects a module's resource precaching to the precache system
// (g_pPrecacheSystem) and the resource system (g_pResourceSystem): called
// from the module's start-up and shutdown. Main thread only.
#pragma once

// Registers the module's resource types (once per process) and its precache
// list with its handlers (once until unregistered), with whichever of the
// two systems is present.
void RegisterResourcePrecachers();
void UnregisterResourcePrecachers();
