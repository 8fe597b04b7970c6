// Echo server for the independent split-packet check: opens the server
// slot on 127.0.0.1 at a port the system picks, prints "PORT <n>", and
// answers every packet it receives (after reassembly and decompression)
// with a connectionless "ECHO <length> <crc32>" to its sender. Ends with
// status 0 on a connectionless "quit" or after 10 seconds without a packet.
#include "net/net.h"

#include "basis0/icommandline.h"
#include "basis1/checksum_crc.h"
#include "basis1/convar.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

constexpr double IDLE_LIMIT = 10.0;

void SetVar(const char *pName, const char *pValue) {
  if (ConVar *pVar = g_pCVar->FindVar(pName))
    pVar->SetValue(pValue);
}

bool IsQuit(const recvpacket_t *packet) {
  if (packet->size < 8 || memcmp(packet->data, "\xFF\xFF\xFF\xFF", 4) != 0)
    return false;
  int len = packet->size - 4;
  const char *pText = reinterpret_cast<const char *>(packet->data + 4);
  while (len > 0 && pText[len - 1] == '\0')
    --len;
  return len == 4 && memcmp(pText, "quit", 4) == 0;
}

} // namespace

int main(int, char **) {
  // The probe reads the port from the first line of stdout; everything the
  // engine prints goes to stderr instead.
  FILE *pPortOut = fdopen(dup(STDOUT_FILENO), "w");
  dup2(STDERR_FILENO, STDOUT_FILENO);
  if (!pPortOut)
    return 1;

  g_pCVar = static_cast<ICvar *>(MStdLib_GetICVarFactory()(CVAR_INTERFACE_VERSION, nullptr));
  ConVar_Register();
  CommandLine()->CreateCmdLine("net_echo -nogvtv");
  SetVar("ip", "127.0.0.1");
  SetVar("hostport", "-1");
  SetVar("clientport", "-1");
  SetVar("net_usesocketsforloopback", "1");

  NET_Init(false);
  NET_SetMultiplayer(true);
  const int port = NET_GetUDPPort(NS_SERVER);
  if (!port)
    return 1;
  fprintf(pPortOut, "PORT %d\n", port);
  fflush(pPortOut);

  std::vector<unsigned char> buffer(NET_MAX_MESSAGE);
  double lastPacket = Plat_FloatTime();
  for (;;) {
    NET_Sleep(100);
    const double now = Plat_FloatTime();
    NET_RunFrame(now);
    bool bQuit = false;
    while (recvpacket_t *packet = NET_GetPacket(NS_SERVER, buffer.data())) {
      lastPacket = now;
      CRC32_t crc;
      CRC32_Init(&crc);
      CRC32_ProcessBuffer(&crc, packet->data, packet->size);
      crc = CRC32_Final(crc);
      NET_OutOfBandPrintf(NS_SERVER, packet->from, "ECHO %d %08x", packet->size, unsigned(crc));
      bQuit = bQuit || IsQuit(packet);
    }
    if (bQuit || now - lastPacket >= IDLE_LIMIT)
      break;
  }
  NET_Shutdown();
  ConVar_Unregister();
  return 0;
}
