// The pure-server mode: which client files must match the server's. The
// mode is chosen with "sv_pure" and takes effect at the next spawn, which
// builds the whitelist.
#include "server.h"

#include "sv_cvars.h"

#include "client/cl_precache.h"
#include "client/client.h"

#include "basis0/dbg.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"

namespace {

int s_nPureValue = 0;

constexpr const char *kRule = "--------------------------------------------------------\n";

void SvPure_f(const CCommand &args) {
  ConMsg("%s", kRule);
  if (args.ArgC() == 2 && (!Q_strcmp(args[1], "0") || !Q_strcmp(args[1], "1") || !Q_strcmp(args[1], "2"))) {
    const int nValue = Q_atoi(args[1]);
    if (nValue == s_nPureValue) {
      ConMsg("sv_pure value unchanged (current value is %d).\n", s_nPureValue);
    } else {
      s_nPureValue = nValue;
      ConMsg("sv_pure set to %d.\n", s_nPureValue);
      if (sv.IsActive())
        ConMsg("Note: Changes to sv_pure take effect when the next map is loaded.\n");
    }
  } else {
    ConMsg(
        "sv_pure:\n\nIf set to 1, the server will force all client files except the whitelisted ones (in "
        "pure_server_whitelist.txt) to match the server's files. \n\nIf set to 2, the server will force all "
        "client files to come from Plexo (and it will not load pure_server_whitelist.txt).\n");
    if (args.ArgC() < 2) {
      // A connected local client reports the whitelist it holds instead.
      if (GetBaseLocalClient().m_nSignonState >= SIGNONSTATE_CONNECTED) {
        ConMsg("\n\n");
        CL_PrintWhitelistInfo();
      } else {
        ConMsg("\nCurrent sv_pure value is %d.\n", s_nPureValue);
      }
    }
  }
  ConMsg("%s", kRule);
}

ConCommand s_sv_pure("sv_pure", SvPure_f,
                     "Show or set the pure server mode (0, 1 or 2; takes effect at the next map).");

} // namespace

int SV_GetPureValue() { return s_nPureValue; }

void CGameServer::SetupPureWhitelist(const char *pMapName) {
  (void)pMapName;
  // The whitelist itself (rules, file CRCs, its encoding) arrives with the
  // content system; until then no server is pure, whatever the mode says.
  m_pPureServerWhitelist = nullptr;
}

void CGameServer::PublishPureWhitelist() {}
