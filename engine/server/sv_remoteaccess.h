// The remote-access service: the engine's interpreter of administration
// requests. Listeners (remote console connections and an administration
// front end) hand it request bodies and read their responses, queued per
// listener, oldest first. Served to other modules as "GameServerData001".
// Main thread only.
#pragma once

#include "basis1/interface.h"
#include "basis1/netadr.h"

#include <string>
#include <vector>

using ra_listener_id = int;

class IGameServerData {
public:
  virtual ~IGameServerData() = default;
  virtual void WriteRequest(ra_listener_id listener, const void *pBuffer, int nBufferSize) = 0;
  // The oldest response of the listener: its length, or 0 when there is
  // none or it is longer than the buffer (it is then dropped).
  virtual int ReadResponse(ra_listener_id listener, void *pBuffer, int nBufferSize) = 0;
  virtual ra_listener_id NewListener(bool bNeedsAuthentication, const netadr_t *pAddress) = 0;
  virtual void SetAdminUIListener(ra_listener_id listener) = 0;
};
#define GAMESERVERDATA_INTERFACE_VERSION "GameServerData001"

class CRConServer;

class CServerRemoteAccess final : public IGameServerData {
public:
  // Through the remote console server (RCONServer).
  void WriteRequest(ra_listener_id listener, const void *pBuffer, int nBufferSize) override;
  // Through the given server, which logs, identifies and bans for it.
  void WriteRequest(CRConServer &rcon, ra_listener_id listener, const void *pBuffer, int nBufferSize);
  int ReadResponse(ra_listener_id listener, void *pBuffer, int nBufferSize) override;
  ra_listener_id NewListener(bool bNeedsAuthentication, const netadr_t *pAddress) override;
  void SetAdminUIListener(ra_listener_id listener) override { m_AdminUIID = listener; }

  // The length of the listener's oldest response, 0 without one.
  int GetResponseSize(ra_listener_id listener) const;
  void SendMessageToAdminUI(ra_listener_id listener, const char *pText);
  // A notice to the administration front end, when one is named.
  void SendMessageToAdminUIIfSet(const char *pText) {
    if (m_AdminUIID >= 0)
      SendMessageToAdminUI(m_AdminUIID, pText);
  }
  bool IsAuthenticated(ra_listener_id listener) const;
  // The value text of a name (a console variable, "map", "banlist", ...).
  std::string GetValue(const char *pName);
  void SetValue(const char *pName, const char *pValue);
  void ExecuteCommand(const char *pCommand);
  // "CPU In Out Uptime Users FPS Players" figures.
  std::string GetStatsString();
  // Forgets every listener and response (tests, host shutdown).
  void Reset();

private:
  struct Listener_t {
    bool bAuthenticated = false;
    bool bHasAddress = false;
    netadr_t address;
  };
  struct Response_t {
    ra_listener_id listener;
    std::vector<uint8> bytes;
  };

  bool IsValidListener(ra_listener_id listener) const {
    return listener >= 0 && listener < int(m_Listeners.size());
  }
  void Respond(ra_listener_id listener, std::vector<uint8> bytes);
  void RespondString(ra_listener_id listener, int32 requestId, const char *pText);
  void CheckPassword(CRConServer &rcon, ra_listener_id listener, int32 requestId, const char *pPassword);
  void LogCommand(ra_listener_id listener, const char *pText);
  void SendConsoleLog(ra_listener_id listener);
  bool LookUpValue(const char *pName, std::string *pValue);

  std::vector<Listener_t> m_Listeners;
  std::vector<Response_t> m_Responses;
  long long m_nBytesReceived = 0;
  long long m_nBytesSent = 0;
  ra_listener_id m_AdminUIID = -1;
};

CServerRemoteAccess &ServerRemoteAccess();

// Sends the notice "UpdatePlayers": a player became active or left.
void SV_NotifyRemoteAdminUpdatePlayers();
