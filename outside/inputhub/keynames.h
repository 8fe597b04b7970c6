// The input system's table of key names.
#pragma once

#include "inputhub/buttoncode.h"

const char *InputHub_ButtonCodeToString(ButtonCode_t code);
ButtonCode_t InputHub_StringToButtonCode(const char *pName);
