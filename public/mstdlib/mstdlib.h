// mstdlib, the support library shared by every module: the console-variable
// service, the key-values system, random numbers (random.h), thread pools and
// jobs (jobthread.h) and process utilities. Its API is exported with
// MSTDLIB_API.
#pragma once

#include "basis0/platform.h"

#define MSTDLIB_API __attribute__((visibility("default")))

MSTDLIB_API const char *MStdLib_Version();
