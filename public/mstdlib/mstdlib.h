// mstdlib, the support library shared by every module: the console-variable
// service, the key-values system, random numbers, the thread pool and
// process utilities.
#pragma once

#include "basis0/platform.h"

#define MSTDLIB_API __attribute__((visibility("default")))

MSTDLIB_API const char *MStdLib_Version();
