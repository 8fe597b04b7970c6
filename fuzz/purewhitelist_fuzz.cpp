// A server's pure-file whitelist as the client receives it: Decode reads
// any bytes without reading past them; what it accepts encodes to a form
// that decodes to the same rules, and the lists answer any path.
#include "content/purewhitelist.h"
#include "fuzz_support.h"

namespace {

std::vector<uint8_t> Encoded(CPureServerWhitelist &whitelist) {
  std::vector<uint8_t> out;
  whitelist.Encode(out);
  return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  CPureServerWhitelist *pWhitelist = CPureServerWhitelist::Create(nullptr);
  if (pWhitelist->Decode(data, int(size))) {
    const std::vector<uint8_t> once = Encoded(*pWhitelist);
    CPureServerWhitelist *pAgain = CPureServerWhitelist::Create(nullptr);
    FUZZ_CHECK(pAgain->Decode(once.data(), int(once.size())));
    FUZZ_CHECK(Encoded(*pAgain) == once);
    pAgain->Release();
  }
  IFileList *pAllow = pWhitelist->GetAllowFromDiskList();
  IFileList *pMatch = pWhitelist->GetForceMatchList();
  for (const char *pPath : {"materials/models/a.vmt", "cfg/x.cfg", "top.txt", "a\\b\\c\\d.txt", "", "/abs"}) {
    pAllow->IsFileInList(pPath);
    pMatch->IsFileInList(pPath);
  }
  pAllow->Release();
  pMatch->Release();
  pWhitelist->Release();
  return 0;
}

// --- Seeds: encoded whitelists of each kind of rule, and the fully pure one.

std::vector<FuzzSeed> FuzzMakeSeeds() {
  std::vector<FuzzSeed> seeds;
  CPureServerWhitelist *pRules = CPureServerWhitelist::Create(nullptr);
  pRules->AddRule("materials/...", true, false);
  pRules->AddRule("materials/models/*.*", false, false);
  pRules->AddRule("cfg/config.cfg", true, true);
  pRules->AddRule(".\\...", true, true);
  std::vector<uint8_t> bytes;
  pRules->Encode(bytes);
  seeds.push_back({"rules", bytes});
  pRules->Release();

  CPureServerWhitelist *pPure = CPureServerWhitelist::Create(nullptr);
  pPure->EnableFullyPureMode();
  bytes.clear();
  pPure->Encode(bytes);
  seeds.push_back({"fullypure", bytes});
  pPure->Release();
  return seeds;
}
