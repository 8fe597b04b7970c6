// The server log's console commands: "log" and the remote address list.
#include "sv_log.h"

#include "sv_cvars.h"

#include "net/net.h"

#include "basis0/dbg.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"

namespace {

void Log_f(const CCommand &args) {
  if (args.ArgC() == 2) {
    const char *pParam = args[1];
    if (!Q_stricmp(pParam, "off") || !Q_stricmp(pParam, "0")) {
      if (g_Log.IsActive()) {
        g_Log.Close();
        g_Log.SetActive(false);
        ConMsg("Server logging disabled.\n");
      }
    } else if (!Q_stricmp(pParam, "on") || !Q_stricmp(pParam, "1")) {
      g_Log.SetActive(true);
      ConMsg("Server logging enabled.\n");
      g_Log.Open();
    } else {
      ConMsg("log:  unknown parameter %s, 'on' and 'off' are valid\n", pParam);
    }
    return;
  }
  ConMsg("Usage:  log < on | off >\n");
  if (!g_Log.IsActive()) {
    ConMsg("not currently logging\n");
    return;
  }
  ConMsg("currently logging to: ");
  bool bAny = false;
  auto destination = [&bAny](const char *pName) {
    ConMsg("%s%s", bAny ? ", " : "", pName);
    bAny = true;
  };
  if (sv_logfile.GetInt())
    destination("file");
  if (sv_logecho.GetInt())
    destination("console");
  if (g_Log.GetLogAddressCount() > 0)
    destination("udp");
  if (!bAny) {
    ConMsg("no destinations! (file, console, or udp)\n");
    ConMsg("check \"sv_logfile\", \"sv_logecho\", and \"logaddress_list\"");
  }
  ConMsg("\n");
}

// The address as one argument "host:port" or, split by the tokenizer at
// ':', as host, ":" and port. False after printing why it was refused.
bool ParseLogAddress(const CCommand &args, const char *pCommand, netadr_t *pAdr) {
  if (args.ArgC() != 2 && args.ArgC() != 4) {
    ConMsg("Usage:  %s ip:port\n", pCommand);
    return false;
  }
  const char *pPort = "27015";
  if (args.ArgC() == 4) {
    pPort = args[3];
  } else if (const char *pColon = strchr(args[1], ':')) {
    pPort = pColon + 1;
  }
  if (Q_atoi(pPort) == 0) {
    ConMsg("%s:  must specify a valid port\n", pCommand);
    return false;
  }
  if (!args[1][0]) {
    ConMsg("%s:  unparseable address\n", pCommand);
    return false;
  }
  char joined[32];
  Q_snprintf(joined, sizeof(joined), "%s:%s", args[1], pPort);
  if (!NET_StringToAdr(joined, pAdr)) {
    ConMsg("%s:  unable to resolve %s\n", pCommand, joined);
    return false;
  }
  return true;
}

void LogAddressAdd_f(const CCommand &args) {
  netadr_t adr;
  if (!ParseLogAddress(args, "logaddress_add", &adr))
    return;
  if (g_Log.AddLogAddress(adr))
    ConMsg("logaddress_add:  %s\n", adr.ToString());
  else
    ConMsg("logaddress_add:  %s is already in the list\n", adr.ToString());
}

void LogAddressDel_f(const CCommand &args) {
  netadr_t adr;
  if (!ParseLogAddress(args, "logaddress_del", &adr))
    return;
  if (g_Log.DelLogAddress(adr))
    ConMsg("logaddress_del:  %s\n", adr.ToString());
  else
    ConMsg("logaddress_del:  address %s not found in the list\n", adr.ToString());
}

void LogAddressDelAll_f(const CCommand &) {
  if (g_Log.GetLogAddressCount() == 0) {
    ConMsg("logaddress_delall:  no addresses in the list\n");
    return;
  }
  g_Log.DelAllLogAddresses();
  ConMsg("logaddress_delall:  all addresses cleared\n");
}

void LogAddressList_f(const CCommand &) {
  const int count = g_Log.GetLogAddressCount();
  if (count == 0) {
    ConMsg("logaddress_list:  no addresses in the list\n");
    return;
  }
  ConMsg(count == 1 ? "logaddress_list: %i entry\n" : "logaddress_list: %i entries\n", count);
  for (int i = 0; i < count; ++i)
    ConMsg("%s\n", g_Log.GetLogAddress(i).ToString());
}

ConCommand s_log("log", Log_f, "Enables logging to file, console, and udp < on | off >.");
ConCommand s_logaddress_add("logaddress_add", LogAddressAdd_f, "Set address and port for remote host <ip:port>.");
ConCommand s_logaddress_delall("logaddress_delall", LogAddressDelAll_f, "Remove all udp addresses being logged to");
ConCommand s_logaddress_del("logaddress_del", LogAddressDel_f, "Remove address and port for remote host <ip:port>.");
ConCommand s_logaddress_list("logaddress_list", LogAddressList_f,
                             "List all addresses currently being used by logaddress.");

} // namespace
