// The script VM's saved state, read back from a save file. What reads
// writes out again to the same bytes it was read from (the reader takes no
// more and no less than the writer gives).
#include "../outside/scriptvm/vmstate.h"
#include "basis1/utlbuffer.h"
#include "fuzz_support.h"
#include "scriptvm/iscriptvm.h"

#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  CUtlBuffer in(data, int(size), CUtlBuffer::READ_ONLY);
  SavedVMState state;
  if (!ReadVMState(in, state))
    return 0;
  CUtlBuffer out;
  WriteVMState(out, state);
  const int consumed = in.TellGet();
  FUZZ_CHECK(out.TellPut() == consumed);
  FUZZ_CHECK(memcmp(out.Base(), data, size_t(consumed)) == 0);
  return 0;
}

std::vector<FuzzSeed> FuzzMakeSeeds() {
  std::vector<FuzzSeed> seeds;
  auto add = [&](const char *name, const SavedVMState &state) {
    CUtlBuffer buf;
    WriteVMState(buf, state);
    const auto *p = static_cast<const uint8_t *>(buf.Base());
    seeds.push_back({name, std::vector<uint8_t>(p, p + buf.TellPut())});
  };
  add("empty", SavedVMState{});
  SavedVMState state;
  state.instances.push_back({"CBaseEntity", "CBaseEntity_1"});
  SavedVMValue number;
  number.key = "answer";
  number.type = FIELD_INTEGER;
  number.intValue = 42;
  SavedVMValue text;
  text.key = "name";
  text.type = FIELD_CSTRING;
  text.text = "boxroom";
  SavedVMValue where;
  where.key = "where";
  where.type = FIELD_VECTOR;
  where.vector = Vector(1, 2, 3);
  SavedVMValue handle;
  handle.key = "CBaseEntity_1";
  handle.type = FIELD_HSCRIPT;
  handle.instanceRef = 1;
  state.values = {number, text, where, handle};
  add("values", state);
  return seeds;
}
