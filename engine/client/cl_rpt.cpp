// The remote performance test on the tester's engine: a listening remote
// console client that the tested player's engine connects to, with the
// commands that start and end the run and reach the player's engine.
#include "client/cl_rcon.h"

#include "console/cmd.h"
#include "host/common.h"
#include "net/net.h"

#include "basis0/dbg.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"

#include <ctime>

namespace {

constexpr uint16 kDefaultRptPort = 27036;

// The tester's folder for this run's files: "rpt/<day>_<month>_<year>".
void RunFolderName(char *pOut, int nOutSize) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  Q_snprintf(pOut, nOutSize, "rpt/%d_%d_%d", local.tm_mday, local.tm_mon + 1, local.tm_year % 100);
}

void ForwardToServer(const char *pLine) {
  CCommand command;
  command.Tokenize(pLine);
  Cmd_ForwardToServer(command);
}

void RptStart_f(const CCommand &args) {
  if (args.ArgC() != 2 && args.ArgC() != 3) {
    ConMsg("Incorrect # of arguments.\n");
    return;
  }
  netadr_t address = NET_LocalAddress();
  address.SetPort(args.ArgC() == 3 ? uint16(Q_atoi(args[2])) : kDefaultRptPort);
  CRPTClient &client = RPTClient();
  client.SetPassword(args[1]);
  client.Listen(address);
  char folder[64];
  RunFolderName(folder, sizeof(folder));
  client.SetRemoteFileDirectory(folder);
  char line[128];
  Q_snprintf(line, sizeof(line), "rpt_server_enable 1 %s\n", address.ToString());
  ForwardToServer(line);
}

void RptEnd_f(const CCommand &args) {
  if (args.ArgC() != 1) {
    ConMsg("Incorrect # of arguments.\n");
    return;
  }
  RPTClient().SetPassword("");
  RPTClient().CloseListenSocket();
  ForwardToServer("rpt_server_enable 0\n");
}

void Rpt_f(const CCommand &args) { RPTClient().SendCommand(RCon_JoinArguments(args).c_str()); }
void RptScreenshot_f(const CCommand &) { RPTClient().RequestScreenshot(); }
void RptDownloadLog_f(const CCommand &) { RPTClient().RequestConsoleLog(); }

// Hidden from listings and completion.
ConCommand rpt_start("rpt_start", RptStart_f, "Starts a remote performance test run.",
                     FCVAR_DONTRECORD | FCVAR_UNLISTED);
ConCommand rpt_end("rpt_end", RptEnd_f, "Ends the remote performance test run.",
                   FCVAR_DONTRECORD | FCVAR_UNLISTED);
ConCommand rpt("rpt", Rpt_f, "Issue an rpt command.", FCVAR_DONTRECORD | FCVAR_UNLISTED);
ConCommand rpt_screenshot("rpt_screenshot", RptScreenshot_f, "Asks the test server for a screenshot.",
                          FCVAR_DONTRECORD | FCVAR_UNLISTED);
ConCommand rpt_download_log("rpt_download_log", RptDownloadLog_f, "Asks the test server for its console log.",
                            FCVAR_DONTRECORD | FCVAR_UNLISTED);

} // namespace

void CRPTClient::OnAccepted(SOCKET hSocket, const netadr_t &address, void **ppData) {
  CRConClient::OnAccepted(hSocket, address, ppData);
  Cmd_SetRptActive(true);
  StartProfilerData();
}

void CRPTClient::OnClosed(SOCKET hSocket, const netadr_t &address, void *pData) {
  StopProfilerData();
  Cmd_SetRptActive(false);
  CRConClient::OnClosed(hSocket, address, pData);
}

CRPTClient &RPTClient() {
  static CRPTClient s_Client;
  return s_Client;
}
