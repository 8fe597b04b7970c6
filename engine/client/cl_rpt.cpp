// The remote performance test on the two engines it links: the tester's,
// whose listening remote console client the tested player's engine connects
// to, and the player's, which opts in with a password and connects its test
// server when the game server says where the tester listens.
#include "client/cl_rcon.h"
#include "server/sv_rcon.h"
#include "server/sv_rpt.h"

#include "console/cmd.h"
#include "host/common.h"
#include "net/net.h"
#include "host/host.h"

#include "basis0/icommandline.h"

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

// The line without its end: the forwarded text is the words after the name
// as typed, and a line end there would travel with them.
void ForwardToServer(const char *pLine) {
  char line[256];
  Q_strncpy(line, pLine, sizeof(line));
  for (int nLength = Q_strlen(line); nLength > 0 && line[nLength - 1] == '\n'; --nLength)
    line[nLength - 1] = '\0';
  CCommand command;
  command.Tokenize(line);
  Cmd_ForwardToServer(command);
}

bool LaunchedForRpt() { return CommandLine()->FindParm("-rpt") != 0; }

void RptPassword_f(const CCommand &args) {
  if (!LaunchedForRpt()) {
    ConMsg("This command will not work unless the game is launched with -rpt\n");
    return;
  }
  if (args.ArgC() >= 3) {
    ConMsg("Incorrect # of arguments.\n");
    return;
  }
  if (NET_IsDedicated() || !NET_IsMultiplayer()) {
    ConMsg("Failed!\n");
    return;
  }
  CRConServer &server = RPTServer();
  const bool bHadPassword = server.HasPassword();
  if (args.ArgC() == 2 && args[1][0]) {
    server.SetPassword(args[1]);
    ConMsg("Remote performance test password set.\n");
    if (!bHadPassword) {
      ConMsg("Enabling...\n");
      ForwardToServer("rpt_client_enable 1\n");
    }
  } else if (bHadPassword) {
    server.SetPassword("");
    ConMsg("Disabling...\n");
    ForwardToServer("rpt_client_enable 0\n");
  }
}

// Sent by the game server: "a.b.c.d : port" as three words.
void RptConnect_f(const CCommand &args) {
  if (args.ArgC() != 4 || !LaunchedForRpt())
    return;
  netadr_t address;
  address.SetFromString(args[1]);
  address.SetPort(uint16(Q_atoi(args[3])));
  if (SV_IsRptAllowedAddress(address))
    RPTServer().ConnectToTool(address);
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
ConCommand rpt_password("rpt_password", RptPassword_f, "", FCVAR_DONTRECORD | FCVAR_UNLISTED);
ConCommand rpt_connect("rpt_connect", RptConnect_f, "",
                       FCVAR_DONTRECORD | FCVAR_UNLISTED | FCVAR_SERVER_CAN_EXECUTE);
ConCommand rpt_start("rpt_start", RptStart_f, "", FCVAR_DONTRECORD | FCVAR_UNLISTED);
ConCommand rpt_end("rpt_end", RptEnd_f, "", FCVAR_DONTRECORD | FCVAR_UNLISTED);
ConCommand rpt("rpt", Rpt_f, "Issue an rpt command.", FCVAR_DONTRECORD | FCVAR_UNLISTED);
ConCommand rpt_screenshot("rpt_screenshot", RptScreenshot_f, "", FCVAR_DONTRECORD | FCVAR_UNLISTED);
ConCommand rpt_download_log("rpt_download_log", RptDownloadLog_f, "", FCVAR_DONTRECORD | FCVAR_UNLISTED);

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
