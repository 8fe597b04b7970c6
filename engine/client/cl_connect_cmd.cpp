// The "connect" command: starts the base client state connecting to a
// server, given as one address or as a public and a private one.
#include "client/cl_frame.h"
#include "client/client.h"
#include "client/splitscreen.h"
#include "host/common.h"
#include "host/host.h"
#include "host/host_neighbours.h"
#include "ui/enginemgui.h"

#include "basis0/dbg.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"

#include <string>
#include <vector>

namespace {

constexpr int kMaxTokenLength = 1023;

// The argument text split at every blank: each blank ends a token, even an
// empty one; the text after the last blank counts when it is not empty. A
// token in double quotes loses them, so that a retry's quoted addresses
// read as typed.
std::vector<std::string> SplitConnectArgs(const char *pText) {
  std::vector<std::string> tokens;
  std::string current;
  for (const char *p = pText; *p; ++p) {
    if (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') {
      tokens.push_back(current);
      current.clear();
    } else if (int(current.size()) < kMaxTokenLength) {
      current += *p;
    }
  }
  if (!current.empty())
    tokens.push_back(current);
  for (std::string &token : tokens)
    if (token.size() >= 2 && token.front() == '"' && token.back() == '"')
      token = token.substr(1, token.size() - 2);
  return tokens;
}

void Connect_f(const CCommand &args) {
  if (args.ArgC() < 2) {
    ConMsg("Usage:  connect <server>\n");
    return;
  }
  const std::vector<std::string> tokens = SplitConnectArgs(args.ArgS());
  if (tokens.size() != 1 && tokens.size() != 2) {
    ConMsg("connect:  can't parse '%s'\n", args.ArgS());
    return;
  }
  const std::string &publicAddress = tokens[0];
  const std::string &privateAddress = tokens.size() == 2 ? tokens[1] : tokens[0];

  CClientState &client = GetBaseLocalClient();
  if (publicAddress.compare(0, 9, "localhost") == 0) {
    client.Disconnect(false);
  } else {
    Host_Disconnect(false);
    NET_SetMultiplayer(true);
    SCR_BeginLoadingPlaque(nullptr);
    EngineMGui()->UpdateProgressBar(PROGRESS_CONNECTING);
  }
  client.Connect(publicAddress.c_str(), privateAddress.c_str());
  COM_ClearPendingDisconnection();
}

ConCommand connect("connect", Connect_f, "Connect to specified server.", FCVAR_DONTRECORD);

// Only a local server takes added split-screen players; any other address
// passes the checks and then does nothing.
void ConnectSplitScreen_f(const CCommand &args) {
  if (args.ArgC() < 3) {
    ConMsg("Usage:  connect <server> <# of players>\n");
    return;
  }
  const std::vector<std::string> tokens = SplitConnectArgs(args.ArgS());
  if (tokens.size() != 2 && tokens.size() != 3) {
    ConMsg("connect_splitscreen:  can't parse '%s'\n", args.ArgS());
    return;
  }
  const int nPlayers = Q_atoi(tokens.back().c_str());
  if (nPlayers <= 0) {
    ConMsg("Must have at least one player.\n");
    return;
  }
  if (nPlayers > MAX_SPLITSCREEN_SLOTS) {
    ConMsg("Too many players\n");
    return;
  }
  const std::string &publicAddress = tokens[0];
  const std::string &privateAddress = tokens.size() == 3 ? tokens[1] : tokens[0];
  if (publicAddress.compare(0, 9, "localhost") != 0)
    return;
  CL_Disconnect(false);
  GetBaseLocalClient().ConnectSplitScreen(publicAddress.c_str(), privateAddress.c_str(), nPlayers);
  COM_ClearPendingDisconnection();
}

ConCommand connect_splitscreen("connect_splitscreen", ConnectSplitScreen_f,
                               "Connect to specified server. With multiple players.",
                               FCVAR_UNLISTED | FCVAR_DONTRECORD | FCVAR_BIT19);

} // namespace
