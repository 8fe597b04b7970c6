// Presentation settings that the client library reads by name (blood, gibs,
// close captions) and the configuration layout version kept in config.cfg.
#include "basis1/convar.h"

ConVar violence_hblood("violence_hblood", "1", 0, "Draw human blood");
ConVar violence_hgibs("violence_hgibs", "1", 0, "Show human gib entities");
ConVar violence_ablood("violence_ablood", "1", 0, "Draw alien blood");
ConVar violence_agibs("violence_agibs", "1", 0, "Show alien gib entities");
ConVar closecaption("closecaption", "0", FCVAR_ARCHIVE | FCVAR_USERINFO | FCVAR_BIT24,
                    "Enable close captioning.");
// Hidden from the console: only configuration files set them.
ConVar cl_configversion("cl_configversion", "1", FCVAR_NOCONSOLE, "Configuration layout version.");
ConVar cl_configversion_dummy("cl_configversion_dummy", "0", FCVAR_NOCONSOLE,
                              "Configuration layout version dummy.");
