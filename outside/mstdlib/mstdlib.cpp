// mstdlib, the support library: process-wide services every module shares.
#include "mstdlib/mstdlib.h"

const char *MStdLib_Version() { return "mstdlib 1"; }
