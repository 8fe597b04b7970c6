// The remote console client: sends console commands and requests for
// screenshots, console logs, profiler data and bug reports to another
// engine's remote console server over TCP (framing in net/rcon_wire.h), and
// handles what comes back. One instance serves "rcon" and "remote_bug"; the
// remote performance test's tester runs a second, listening one
// (CRPTClient). Both run once per host network frame. Main thread only;
// sockets are non-blocking and polled.
#pragma once

#include "basis1/netadr.h"
#include "basis1/socketcreator.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// The profiler data received from the remote engine, as the budget panel
// would read it.
class CRConMProfExport {
public:
  struct GroupInfo {
    std::string m_Name;
    uint8_t m_Color[4];
  };
  // A groups block: start index (0 empties the list), count, then per group
  // four colour bytes and a name. False when the block is damaged; the
  // groups read before the damage are kept.
  bool ReceiveGroups(const uint8_t *pData, int nBytes);
  // A times block: one float per group.
  void ReceiveTimes(const uint8_t *pData, int nBytes);

  int GetGroupCount() const { return int(m_Groups.size()); }
  const std::vector<GroupInfo> &GetGroupInfos() const { return m_Groups; }
  // At most 512 times, zero where nothing arrived, none past the groups.
  void GetGroupTimes(std::vector<float> &out) const;

private:
  std::vector<GroupInfo> m_Groups;
  std::vector<float> m_Times;
};

class CRConClient : protected ISocketListener {
public:
  CRConClient();
  virtual ~CRConClient();
  CRConClient(const CRConClient &) = delete;
  CRConClient &operator=(const CRConClient &) = delete;

  // Both close any connection, so the next request authenticates again. Port
  // 0 becomes 27015.
  void SetAddress(const netadr_t &address);
  const netadr_t &GetAddress() const { return m_Address; }
  void SetPassword(const char *pPassword);
  // Received screenshots and logs go to this folder under "MOD" (created);
  // the file numbers restart at 0.
  void SetRemoteFileDirectory(const char *pFolder);

  bool Listen(const netadr_t &address);
  void CloseListenSocket();

  void SendCommand(const char *pCommandLine);
  void StartProfilerData();
  void StopProfilerData();
  void RequestScreenshot();
  void RequestConsoleLog();
  void RequestRemoteBug();

  void RunFrame();
  // Bytes read from the connection: whole responses are handled, the rest
  // waits for more. False when the stream cannot be framed any more (the
  // caller then closes the connection).
  bool ReceiveBytes(const uint8_t *pData, int nBytes);

  bool IsConnected() const { return m_Socket.GetAcceptedSocketCount() > 0; }
  bool IsAuthenticated() const { return m_bAuthenticated; }
  const CRConMProfExport &ProfilerExport() const { return m_Export; }

protected:
  bool ShouldAccept(SOCKET hSocket, const netadr_t &address) override;
  void OnAccepted(SOCKET hSocket, const netadr_t &address, void **ppData) override;
  void OnClosed(SOCKET hSocket, const netadr_t &address, void *pData) override;
  void CloseConnection();

private:
  enum SendResult { Sent, WouldBlock, Failed };

  bool ConnectIfNeeded(bool bRemoteBug);
  void SendRequest(int32_t nType, const char *pFirst, const char *pSecond, bool bRemoteBug = false);
  SendResult SendPacket(const std::vector<uint8_t> &packet);
  std::vector<uint8_t> BuildPacket(int32_t nRequestId, int32_t nType, const char *pFirst,
                                   const char *pSecond);
  // False when the stream cannot be framed any more.
  bool ParseReceived();
  void HandlePacket(int32_t nRequestId, int32_t nType, const uint8_t *pBody, int nBodyBytes);
  void SaveZipEntry(const uint8_t *pZip, int nZipBytes, const char *pEntry, const char *pPattern,
                    int &nNumber);
  std::string AuthenticationUserId() const;

  CSocketCreator m_Socket;
  netadr_t m_Address;
  int32_t m_nAuthRequestId = 1;
  int32_t m_nRequestId = 0;
  bool m_bAuthenticated = false;
  std::vector<uint8_t> m_Received;
  std::deque<std::vector<uint8_t>> m_SendQueue;
  std::string m_Password;
  std::string m_RemoteFolder;
  int m_nScreenshotNumber = 0;
  int m_nConsoleLogNumber = 0;
  CRConMProfExport m_Export;
  bool m_bClosing = false;
};

CRConClient &RCONClient();

// The remote performance test's tester: listens for the tested player's
// engine instead of connecting, and while connected the remote console
// runs with cheat-flagged variables open.
class CRPTClient final : public CRConClient {
protected:
  void OnAccepted(SOCKET hSocket, const netadr_t &address, void **ppData) override;
  void OnClosed(SOCKET hSocket, const netadr_t &address, void *pData) override;
};
CRPTClient &RPTClient();

// Both clients' work of one host network frame.
void CL_RunRemoteConsoleClients();

// Joins command arguments into one remote command line: an argument that
// is empty or holds a space is put in double quotes (the quoted form cut at
// 255 characters), single spaces between, 1023 characters at most.
class CCommand;
std::string RCon_JoinArguments(const CCommand &args);
