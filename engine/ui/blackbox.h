// The engine's side of the black box: recording by type name with a format.
#pragma once

#include "basis0/dbg.h"

class IBlackBox;

// The engine's one recorder (the object served as "BlackBoxVersion001").
IBlackBox *BlackBox();

// Records a formatted line (cut at 1023 characters) under the type whose
// name matches, ignoring case; nothing while "blackbox" is 0.
void BlackBox_Record(const char *pTypeName, const char *pFormat, ...) FMTFUNC(2, 3);
