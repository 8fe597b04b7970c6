// What the console asks of the host: whether it has initialised and whether
// it runs as a dedicated server. A stand-in until the host exists: both
// false until set.
#pragma once

bool Host_IsInitialized();
bool Host_IsDedicated();
void Host_SetStandInState(bool bInitialized, bool bDedicated);
