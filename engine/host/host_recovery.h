// How a host error abandons the work in progress: Host_Error and
// Host_EndGame throw this one engine type, and only the host frame and the
// host state machine catch it, each for the recovery point it names. All
// engine code is RAII-clean, so nothing leaks on the way out.
#pragma once

enum class HostRecoveryPoint {
  Frame,     // skip the rest of the host frame
  HostState, // re-initialise the host state machine and end the frame
};

struct CHostRecoveryUnwind {
  HostRecoveryPoint target;
};
