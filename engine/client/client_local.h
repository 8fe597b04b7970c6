// Names shared by the client folder's files only.
#pragma once

#include "basis0/platform.h"

class ConVar;

extern ConVar cl_resend;
extern ConVar cl_password;

// Milliseconds between the requests to the entries of one round of
// connection or reservation requests: half of "cl_resend", at most 1 s.
uint32 CL_RequestSpacingMs();
