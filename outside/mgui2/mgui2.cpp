// The UI toolkit core, as systems that start and hold no elements yet.
#include "mgui2/imgui2.h"

#include "appframework/baseappsystem.h"

using mgui::IInput;
using mgui::IInputInternal;
using mgui::IMGui;
using mgui::IPanel;
using mgui::IScheme;
using mgui::ISystem;

namespace {
class CMGui final : public CBaseAppSystem<IMGui> {};
class CPanel final : public CBaseAppSystem<IPanel> {};
class CInput final : public CBaseAppSystem<IInputInternal> {};
class CScheme final : public CBaseAppSystem<IScheme> {};
class CSystem final : public CBaseAppSystem<ISystem> {};
class CLocalize final : public CBaseAppSystem<ILocalize> {};
CInput g_Input;
} // namespace

EXPOSE_SINGLE_INTERFACE(CMGui, IMGui, MGUI_INTERFACE_VERSION);
EXPOSE_SINGLE_INTERFACE(CPanel, IPanel, MGUI_PANEL_INTERFACE_VERSION);
// One input state under both names.
EXPOSE_SINGLE_INTERFACE_GLOBALVAR(CInput, IInput, MGUI_INPUT_INTERFACE_VERSION, g_Input);
EXPOSE_SINGLE_INTERFACE_GLOBALVAR(CInput, IInputInternal, MGUI_INPUTINTERNAL_INTERFACE_VERSION, g_Input);
EXPOSE_SINGLE_INTERFACE(CScheme, IScheme, MGUI_SCHEME_INTERFACE_VERSION);
EXPOSE_SINGLE_INTERFACE(CSystem, ISystem, MGUI_SYSTEM_INTERFACE_VERSION);
EXPOSE_SINGLE_INTERFACE(CLocalize, ILocalize, LOCALIZE_INTERFACE_VERSION);
