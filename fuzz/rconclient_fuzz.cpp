// Remote console responses from outside, fed to the client in two pieces cut
// where the input says: whole packets are handled, the rest waits; nothing
// is read past what arrived. Saved screenshots and logs land in a memory
// file system. The ZIP reader gets the bytes on its own as well: an entry it
// extracts is never larger than the limit it was given.
#include "client/cl_rcon.h"
#include "net/rcon_framing.h"

#include "basis1/interface_connect.h"
#include "basis1/zip_memory.h"
#include "fuzz_memfs.h"
#include "fuzz_support.h"

namespace {

std::vector<uint8_t> Packet(int32 id, int32 type, const std::vector<uint8_t> &rest) {
  std::vector<uint8_t> body;
  Rcon_AppendInt32(body, id);
  Rcon_AppendInt32(body, type);
  body.insert(body.end(), rest.begin(), rest.end());
  std::vector<uint8_t> packet;
  Rcon_AppendPacket(packet, body.data(), int(body.size()));
  return packet;
}

std::vector<uint8_t> LengthAnd(const std::vector<uint8_t> &data) {
  std::vector<uint8_t> out;
  Rcon_AppendInt32(out, int32(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// The cut byte in front of the bytes.
std::vector<uint8_t> CutAt(uint8_t cut, std::vector<uint8_t> bytes) {
  bytes.insert(bytes.begin(), cut);
  return bytes;
}

std::vector<uint8_t> ZipOf(const char *pName, const std::string &contents) {
  CZipWriter zip;
  zip.AddFileFromMemory(pName, contents.data(), int(contents.size()));
  CUtlBuffer buf;
  zip.TakeMemory(buf);
  const auto *p = static_cast<const uint8_t *>(buf.Base());
  return std::vector<uint8_t>(p, p + buf.TellPut());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // Nothing can be written there: a saved file is only attempted.
  static CFuzzMemoryFileSystem s_FileSystem;
  g_pFullFileSystem = &s_FileSystem;
  FuzzInput input(data, size);
  const size_t cut = input.Byte();
  const std::vector<uint8_t> rest = input.Rest();
  const size_t first = rest.empty() ? 0 : cut % (rest.size() + 1);

  std::vector<uint8_t> zipOut;
  const ZipResult result = Zip_ExtractEntry(rest.data(), int(rest.size()), "screenshot.jpg", zipOut, 1024);
  FUZZ_CHECK(result == ZipResult::Ok ? zipOut.size() <= 1024 : zipOut.empty());

  CRConClient client;
  client.SetRemoteFileDirectory("fuzz");
  const std::vector<uint8_t> head(rest.begin(), rest.begin() + std::ptrdiff_t(first));
  const std::vector<uint8_t> tail(rest.begin() + std::ptrdiff_t(first), rest.end());
  if (client.ReceiveBytes(head.data(), int(head.size())))
    client.ReceiveBytes(tail.data(), int(tail.size()));
  return 0;
}

std::vector<FuzzSeed> FuzzMakeSeeds() {
  std::vector<uint8_t> groups;
  Rcon_AppendInt32(groups, 0);
  Rcon_AppendInt32(groups, 1);
  groups.insert(groups.end(), {1, 2, 3, 4});
  Rcon_AppendText(groups, "Rendering");
  std::vector<uint8_t> text;
  Rcon_AppendText(text, "output\n");
  Rcon_AppendText(text, "");
  const std::vector<FuzzSeed> seeds = {
      {"auth_refused", CutAt(5, Packet(-1, 2, {0, 0}))},
      {"output", CutAt(9, Packet(0, 0, text))},
      {"groups", CutAt(3, Packet(0, 4, LengthAnd(groups)))},
      {"screenshot", CutAt(40, Packet(0, 5, LengthAnd(ZipOf("screenshot.jpg", "jpeg bytes"))))},
      {"log", CutAt(0, Packet(0, 6, LengthAnd(ZipOf("console.log", std::string(200, 'l')))))},
      {"zip_alone", CutAt(0, ZipOf("screenshot.jpg", "only the archive"))},
  };
  return seeds;
}
