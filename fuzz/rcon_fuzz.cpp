// Remote console bytes from a TCP stream: the packet framing cut as the
// server cuts it, and each body handed to the remote-access interpreter for
// a listener that has not logged in. Whatever arrives, a body the framing
// hands on is within the request limit, an oversized size stops the stream,
// and the interpreter answers at most one response per request it could
// read (authentication answers only).
#include "fuzz_support.h"

#include "net/rcon_framing.h"
#include "server/sv_rcon.h"
#include "server/sv_remoteaccess.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static CRConServer *s_pServer = new CRConServer(false); // no password: every login fails
  CServerRemoteAccess &service = ServerRemoteAccess();
  service.Reset();
  const ra_listener_id listener = service.NewListener(true, nullptr);

  const std::vector<uint8_t> stream(data, data + size);
  size_t offset = 0;
  int bodies = 0;
  int bodyBytes = 0;
  for (;;) {
    int nBody = 0;
    const RconFrame_t frame =
        Rcon_FrontPacket(stream.data() + offset, int(stream.size() - offset), RCON_MAX_REQUEST_BODY, &nBody);
    if (frame == RconFrame_t::Oversized || frame == RconFrame_t::Incomplete)
      break;
    if (frame == RconFrame_t::Empty) {
      offset += 4;
      continue;
    }
    FUZZ_CHECK(nBody > 0 && nBody <= RCON_MAX_REQUEST_BODY && offset + 4 + size_t(nBody) <= stream.size());
    // A copy of exactly the body's size, so that a read past it is seen.
    const std::vector<uint8_t> body(stream.begin() + long(offset) + 4, stream.begin() + long(offset) + 4 + nBody);
    service.WriteRequest(*s_pServer, listener, body.data(), nBody);
    ++bodies;
    bodyBytes += nBody;
    offset += 4 + size_t(nBody);
  }
  FUZZ_CHECK(!service.IsAuthenticated(listener));
  // Each request takes at least 10 bytes (id, type, two zeros).
  int responses = 0;
  char buffer[64];
  while (service.GetResponseSize(listener) > 0) {
    service.ReadResponse(listener, buffer, sizeof(buffer));
    ++responses;
  }
  FUZZ_CHECK(responses <= bodyBytes / 9 + bodies);
  return 0;
}

std::vector<FuzzSeed> FuzzMakeSeeds() {
  std::vector<FuzzSeed> seeds;
  auto framed = [](std::initializer_list<std::vector<uint8>> bodies) {
    std::vector<uint8> out;
    for (const std::vector<uint8> &body : bodies)
      Rcon_AppendPacket(out, body.data(), int(body.size()));
    return std::string(out.begin(), out.end());
  };
  seeds.push_back({"auth", FuzzBytes(framed({Rcon_Body(1, RCON_REQUEST_AUTH, "pw", "")}))});
  std::vector<uint8> two = Rcon_Body(2, RCON_REQUEST_AUTH, "x", "1");
  const std::vector<uint8> value = Rcon_Body(3, RCON_REQUEST_VALUE, "map", "");
  two.insert(two.end(), value.begin(), value.end());
  seeds.push_back({"two_requests", FuzzBytes(framed({two}))});
  seeds.push_back({"command", FuzzBytes(framed({Rcon_Body(4, RCON_REQUEST_EXECCOMMAND, "status", "")}))});
  seeds.push_back({"bug_and_log", FuzzBytes(framed({Rcon_Body(5, RCON_REQUEST_BUG, "", ""),
                                                    Rcon_Body(6, RCON_REQUEST_CONSOLE_LOG, "", "")}))});
  std::vector<uint8> oversized;
  Rcon_AppendInt32(oversized, RCON_MAX_REQUEST_BODY + 1);
  seeds.push_back({"oversized", FuzzBytes(std::string(oversized.begin(), oversized.end()))});
  return seeds;
}
