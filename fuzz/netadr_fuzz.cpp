// Address text from outside (command lines, console commands, server
// lists): netadr_t::SetFromString without name lookups. Whatever it
// accepts prints with ToString as text that parses back to the same
// address, and prints the same again.
#include "basis1/netadr.h"
#include "fuzz_support.h"

#include <string>

namespace {

bool SameAddress(const netadr_t &a, const netadr_t &b) {
  return a.m_type == b.m_type && memcmp(a.m_ip, b.m_ip, sizeof(a.m_ip)) == 0 && a.m_port == b.m_port;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string text = FuzzText(data, size);

  netadr_t adr;
  adr.SetFromString(text.c_str());
  FUZZ_CHECK(adr.GetType() == NA_IP);

  const std::string printed = adr.ToString();
  netadr_t again;
  again.SetFromString(printed.c_str());
  FUZZ_CHECK(SameAddress(adr, again));
  FUZZ_CHECK(printed == again.ToString());
  FUZZ_CHECK(adr.CompareAdr(again) || !adr.IsValid());

  // The base form keeps the ip and drops the port.
  netadr_t base;
  base.SetFromString(adr.ToString(true));
  FUZZ_CHECK(memcmp(base.m_ip, adr.m_ip, sizeof(adr.m_ip)) == 0 && base.GetPort() == 0);
  return 0;
}

// --- Seeds: the printed forms of some addresses, and near misses.

std::vector<FuzzSeed> FuzzMakeSeeds() {
  std::vector<FuzzSeed> seeds;
  const uint32 kIps[] = {0x7f000001, 0xc0a80a14, 0xffffffff, 0x0a000001, 0};
  const uint16 kPorts[] = {27015, 0, 65535, 80, 1};
  for (int i = 0; i < 5; ++i) {
    netadr_t adr;
    adr.SetType(NA_IP);
    adr.SetIP(kIps[i]);
    adr.SetPort(kPorts[i]);
    seeds.push_back({"printed" + std::to_string(i), FuzzBytes(adr.ToString())});
  }
  const char *const kTexts[] = {"1.2.3",  "1.2.3.4.5", "300.1.1.1:99999", " 1.2.3.4",        "1.2.3.4:",
                                "1..2.3", "loopback",  "localhost:27015", "4294967296.0.0.1"};
  for (int i = 0; i < int(sizeof(kTexts) / sizeof(kTexts[0])); ++i)
    seeds.push_back({"text" + std::to_string(i), FuzzBytes(kTexts[i])});
  return seeds;
}
