// mgui2: the UI toolkit core: the element tree, panels, input state,
// schemes, system services and localisation. Application systems; their
// operations are added as the UI comes to use them.
#pragma once

#include "appframework/iappsystem.h"

#define MGUI_INTERFACE_VERSION "MGUI_imgui008"
#define MGUI_PANEL_INTERFACE_VERSION "MGUI_Panel009"
#define MGUI_INPUT_INTERFACE_VERSION "MGUI_Input005"
#define MGUI_INPUTINTERNAL_INTERFACE_VERSION "MGUI_InputInternal001"
#define MGUI_SCHEME_INTERFACE_VERSION "MGUI_Scheme010"
#define MGUI_SYSTEM_INTERFACE_VERSION "MGUI_System010"
#define LOCALIZE_INTERFACE_VERSION "Localize_001"

namespace mgui {
class IMGui : public IAppSystem {};
class IPanel : public IAppSystem {};
class IInput : public IAppSystem {};
// The input state with the toolkit's own entry points: the same object.
class IInputInternal : public IInput {};
class IScheme : public IAppSystem {};
class ISystem : public IAppSystem {};
} // namespace mgui

class ILocalize : public IAppSystem {};
