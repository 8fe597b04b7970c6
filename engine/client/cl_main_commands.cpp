// The client's console commands besides connect and setinfo: a full
// update, the remote console pass-through, the view entity, the entity
// dump, a debug box and the precache report.
#include "client/cl_rcon.h"
#include "client/cl_dll.h"
#include "client/client.h"

#include "debugoverlay/debugoverlay.h"

#include "basis0/dbg.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "client_class.h"
#include "icliententitylist.h"
#include "iclientnetworkable.h"

#include <cstdlib>
#include <string>

namespace {

void FullUpdate_f(const CCommand &) { GetLocalClient().RequestCompleteUpdate("cl_fullupdate command"); }

void Rcon_f(const CCommand &args) { RCONClient().SendCommand(RCon_JoinArguments(args).c_str()); }

void ClView_f(const CCommand &args) {
  CClientState &cl = GetLocalClient();
  if (args.ArgC() != 2) {
    ConMsg("cl_view entity#\nCurrent %i\n", cl.m_nViewEntity);
    return;
  }
  if (GetBaseLocalClient().m_nMaxClients > 1)
    return;
  const int nEntity = Q_atoi(args[1]);
  if (nEntity == 0 || !entitylist || nEntity > entitylist->GetHighestEntityIndex())
    return;
  cl.m_nViewEntity = nEntity;
  ConMsg("View entity set to %i\n", nEntity);
}

void ClShowEnts_f(const CCommand &) {
  for (int i = 0; entitylist && i < entitylist->GetMaxEntities(); ++i) {
    IClientNetworkable *pEntity = entitylist->GetClientNetworkable(i);
    ClientClass *pClass = pEntity ? pEntity->GetClientClass() : nullptr;
    if (pClass) {
      char className[256];
      Q_snprintf(className, sizeof(className), "'%s'", pClass->GetName());
      ConMsg("Ent %3d: %s class %s\n", i, "", className);
    } else {
      ConMsg("Ent %3d: %s class %s\n", i, "(missing), ", "(missing)");
    }
  }
}

void Box_f(const CCommand &args) {
  if (args.ArgC() != 7) {
    ConMsg("box x1 y1 z1 x2 y2 z2\n");
    return;
  }
  const Vector mins(strtof(args[1], nullptr), strtof(args[2], nullptr), strtof(args[3], nullptr));
  const Vector maxs(strtof(args[4], nullptr), strtof(args[5], nullptr), strtof(args[6], nullptr));
  CDebugOverlay::AddBoxOverlay(vec3_origin, mins, maxs, QAngle(0, 0, 0), 255, 0, 0, 0, 100.0f);
}

void PrecacheInfo_f(const CCommand &args) {
  CClientState &cl = GetBaseLocalClient();
  if (args.ArgC() == 2) {
    cl.PrintPrecacheReport(args[1]);
    return;
  }
  for (const char *pTable : {"modelprecache", "decalprecache", "soundprecache", "genericprecache"})
    cl.PrintPrecacheReport(pTable);
}

ConCommand cl_fullupdate("cl_fullupdate", FullUpdate_f, "Forces the server to send a full update packet",
                         FCVAR_CHEAT);
ConCommand rcon("rcon", Rcon_f, "Issue an rcon command.", FCVAR_DONTRECORD);
ConCommand cl_view("cl_view", ClView_f, "Set the view entity index.", FCVAR_CHEAT);
ConCommand cl_showents("cl_showents", ClShowEnts_f, "Dump entity list to console.", FCVAR_CHEAT);
ConCommand box("box", Box_f, "Draw a debug box.", FCVAR_CHEAT);
ConCommand cl_precacheinfo("cl_precacheinfo", PrecacheInfo_f, "Show precache info (client).");

} // namespace
