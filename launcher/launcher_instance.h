// One game instance at a time: the first takes the single-instance lock; a
// second either stops or, with -hijack, hands its command line to the first.
#pragma once

// True when this process may run. Otherwise *pExitCode is what LauncherMain
// returns: -1 when refused or the hand-over failed, 0 after a hand-over.
bool Launcher_CheckSingleInstance(int *pExitCode);
// Releases the lock at the end of the run.
void Launcher_ReleaseSingleInstance();
