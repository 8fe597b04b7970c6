// The reliable TCP stream's reader, fed through a local socket pair in
// pieces of a size the first byte picks, then hung up on. Every block it
// delivers is one the bytes framed, and the stream always ends failed once
// the peer is gone (nothing waits for ever).
#include "fuzz_support.h"

#include "net/net_stream.h"
#include "os/os_socket.h"

#include <algorithm>
#include <unistd.h>

namespace {

class FuzzStreamHandler final : public INetStreamHandler {
public:
  bool StreamDataReceived(const unsigned char *pData, int nBytes) override {
    FUZZ_CHECK(nBytes >= 0 && nBytes <= NET_STREAM_MAX_BLOCK);
    FUZZ_CHECK(nBytes == 0 || pData != nullptr);
    m_nTotal += nBytes;
    return true;
  }
  bool StreamAcknowledged(uint32) override { return false; }
  int m_nTotal = 0;
};

std::vector<uint8_t> Command(uint8_t cmd, std::initializer_list<uint8_t> fields) {
  std::vector<uint8_t> out{cmd};
  out.insert(out.end(), fields);
  return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  FuzzInput in(data, size);
  const size_t piece = size_t(in.Byte() % 64) + 1;
  const std::vector<uint8_t> bytes = in.Rest();

  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0)
    return 0;
  uint32 on = 1;
  ioctlsocket(fds[0], FIONBIO, &on);
  FuzzStreamHandler handler;
  CNetStream stream(&handler);
  netadr_t remote;
  stream.Attach(-1, fds[0], remote);

  bool bFailed = false;
  for (size_t at = 0; at < bytes.size() && !bFailed; at += piece) {
    const size_t n = std::min(piece, bytes.size() - at);
    if (send(fds[1], bytes.data() + at, n, MSG_NOSIGNAL) != ssize_t(n))
      break;
    bFailed = !stream.ProcessStream();
  }
  close(fds[1]);
  for (int i = 0; i < 4 * int(bytes.size()) + 8 && !bFailed; ++i)
    bFailed = !stream.ProcessStream();
  FUZZ_CHECK(bFailed);
  FUZZ_CHECK(handler.m_nTotal <= int(bytes.size()));
  return 0;
}

// --- Seeds: each command, a block in pieces, and broken framings.

std::vector<FuzzSeed> FuzzMakeSeeds() {
  std::vector<FuzzSeed> seeds;
  auto add = [&seeds](const char *name, uint8_t piece, std::vector<uint8_t> body) {
    body.insert(body.begin(), piece);
    seeds.push_back({name, body});
  };
  add("auth", 0, Command(STREAM_CMD_AUTH, {}));
  add("ackn", 0, Command(STREAM_CMD_ACKN, {7, 0, 0, 0}));
  std::vector<uint8_t> block = Command(STREAM_CMD_DATA, {20, 0, 3, 0, 0, 0});
  for (int i = 0; i < 20; ++i)
    block.push_back(uint8_t('a' + i));
  add("data", 63, block);
  add("data-pieces", 2, block);
  add("data-empty", 0, Command(STREAM_CMD_DATA, {0, 0, 1, 0, 0, 0}));
  add("data-cut", 63, Command(STREAM_CMD_DATA, {0xff, 0xff, 1, 0, 0, 0, 1, 2, 3}));
  add("file", 0, Command(STREAM_CMD_FILE, {}));
  add("unknown", 0, Command(9, {1, 2}));
  return seeds;
}
