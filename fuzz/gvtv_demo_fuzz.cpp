// A demo file loaded into the relay ("editdemo", CGVTVServer::StartPlayback):
// the header, then every record, the packets' messages handled by the relay
// client state through the "DEMO" channel. Whatever the file holds, the
// loading ends, the demo channel is gone afterwards, and a file whose header
// reads leaves the relay holding it.
//
// Input: the whole demo file.
#include "basis1/interface_connect.h"
#include "demo/demofile.h"
#include "gvtv/gvtvserver.h"
#include "host/host_version.h"
#include "net/netmessages_net.h"
#include "networktables/dt_recv_eng.h"

#include "fuzz_demo.h"
#include "fuzz_memfs.h"
#include "fuzz_support.h"

#include <cstring>
#include <memory>

namespace {

constexpr char kName[] = "fuzz.dem";

CFuzzMemoryFileSystem &FileSystem() {
  static CFuzzMemoryFileSystem s_FileSystem;
  return s_FileSystem;
}

void AppendPacket(std::vector<uint8_t> &out, uint8_t cmd, const bf_write &messages) {
  FuzzDemoAppendCmd(out, cmd, 1);
  const democmdinfo_t info{};
  FuzzDemoAppend(out, &info, sizeof(info));
  FuzzDemoAppendInt(out, 1);
  FuzzDemoAppendInt(out, 0);
  FuzzDemoAppendInt(out, messages.GetNumBytesWritten());
  FuzzDemoAppend(out, messages.GetBasePointer(), size_t(messages.GetNumBytesWritten()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  FileSystem().SetFile(kName, std::vector<uint8_t>(data, data + size));
  IFileSystem *pPrevious = g_pFullFileSystem;
  g_pFullFileSystem = &FileSystem();
  {
    auto pRelay = std::make_unique<CGVTVServer>();
    pRelay->StartPlayback(kName, false);
    FUZZ_CHECK(pRelay->ClientState().m_NetChannel == nullptr);
    const bool bHeader = size >= sizeof(demoheader_t) && memcmp(data, DEMO_HEADER_ID, 8) == 0;
    if (!bHeader)
      FUZZ_CHECK(!pRelay->IsPlayingBack());
  }
  // Without a server library the relay builds no receive tables of its own,
  // so the tables a data-tables record described are still listed.
  RecvTable_Term();
  g_pFullFileSystem = pPrevious;
  return 0;
}

std::vector<FuzzSeed> FuzzMakeSeeds() {
  std::vector<FuzzSeed> seeds;
  std::vector<uint8_t> demo = FuzzDemoHeader();
  FuzzDemoAppendCmd(demo, dem_synctick, 0);
  unsigned char storage[256];
  bf_write messages(storage, sizeof(storage));
  NET_StringCmd command("echo demo");
  command.WriteToBuffer(messages);
  AppendPacket(demo, dem_signon, messages);
  FuzzDemoAppendCmd(demo, dem_consolecmd, 2);
  FuzzDemoAppendInt(demo, 8);
  FuzzDemoAppend(demo, "echo hi", 8);
  FuzzDemoAppendCmd(demo, dem_usercmd, 3);
  FuzzDemoAppendInt(demo, 17);
  FuzzDemoAppendInt(demo, 1);
  demo.push_back(0x7F);
  FuzzDemoAppendCmd(demo, dem_customdata, 4);
  FuzzDemoAppendInt(demo, 0);
  FuzzDemoAppendInt(demo, 2);
  demo.push_back(1);
  demo.push_back(2);
  std::vector<uint8_t> whole = demo;
  FuzzDemoAppendCmd(whole, dem_stop, 5);
  seeds.push_back({"records", whole});
  seeds.push_back({"truncated", std::vector<uint8_t>(demo.begin(), demo.end() - 3)});

  std::vector<uint8_t> tables = FuzzDemoHeader();
  FuzzDemoAppendCmd(tables, dem_datatables, 1);
  FuzzDemoAppendInt(tables, 3);
  FuzzDemoAppend(tables, "\x01\x02\x03", 3);
  FuzzDemoAppendCmd(tables, dem_stringtables, 1);
  FuzzDemoAppendInt(tables, 1);
  tables.push_back(0);
  FuzzDemoAppendCmd(tables, dem_stop, 2);
  seeds.push_back({"tables", tables});
  return seeds;
}
