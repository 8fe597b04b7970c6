// Change callbacks of the client's connection settings.
#include "cl_cvarcallbacks.h"
#include "cl_rcon.h"

#include "basis0/dbg.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "host/sys_registry.h"

#include <memory>

namespace {

constexpr uint16 kDefaultRconPort = 27015;

void RememberLastName(const char *pName) {
  std::unique_ptr<IRegistry> pKey(CreateRegistryAccess("Plexo"));
  pKey->SetString("LastGameNameUsed", pName);
}

} // namespace

void CL_NameChanged(IConVar *pConVar, const char *, float) {
  // The per-split-screen copies follow their own players.
  if (pConVar->GetSplitScreenSlot() > 0)
    return;
  static bool s_bInside = false;
  if (s_bInside)
    return;
  s_bInside = true; // setting the platform's name calls back here
  ConVarRef var(pConVar);
  char platformName[256];
  if (CL_GetPlatformUserName(platformName, sizeof(platformName)))
    var.SetValue(platformName);
  const char *pValue = var.GetString();
  if (Q_strcmp(pValue, var.GetDefault()) != 0 && Q_strcmp(pValue, "player") != 0)
    RememberLastName(pValue);
  s_bInside = false;
}

void CL_CloudSettingsChanged(IConVar *pConVar, const char *, float) {
  int appId = 0;
  if (!CL_GetPlatformAppId(&appId))
    return;
  char path[256];
  Q_snprintf(path, sizeof(path), "HKEY_CURRENT_USER\\Software\\Morvane\\Plexo\\Apps\\%d\\Cloud", appId);
  CL_SetRegistryInteger(path, ConVarRef(pConVar).GetInt());
}

void RCon_AddressChanged(IConVar *pConVar, const char *, float) {
  const char *pText = ConVarRef(pConVar).GetString();
  netadr_t address;
  if (*pText) // an empty name is never looked up
    address.SetFromString(pText, true);
  if (!Q_strstr(pText, ":"))
    address.SetPort(kDefaultRconPort);
  if (!address.IsValid()) {
    ConMsg("Unable to resolve rcon address %s\n", pText);
    return;
  }
  RCONClient().SetAddress(address);
}
