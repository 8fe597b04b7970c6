// morvane_avi: the AVI and Bink video services (video materials, AVI
// writing). Application systems; their operations are added as the engine
// comes to use them.
#pragma once

#include "appframework/iappsystem.h"

#define AVI_INTERFACE_VERSION "VAvi001"
#define BIK_INTERFACE_VERSION "VBik001"

class IAvi : public IAppSystem {};
class IBik : public IAppSystem {};
