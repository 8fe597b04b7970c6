// A packet's user commands: a count byte (up to 62), then the commands,
// oldest first, each coded against the one before and the first against an
// all-zero command. Any bytes decode; the decoded batch written back with
// the client's writer decodes to the same commands, and the seed always
// follows the number.
#include "fuzz_support.h"
#include "usercmd/usercmd.h"

#include "basis1/bitbuf.h"

#include <cstring>

namespace {

constexpr int kMaxCommands = 62;

// Field by field but the weapon sub-type, which a sender may change behind
// an unchanged weapon index and the writer then leaves out. Floats compare as the writer compares them (0 and
// -0 are one value, so a -0 need not survive), except that a NaN, always sent, keeps its bits.
bool SameSentFields(const CUserCmd &a, const CUserCmd &b) {
  const auto sameBits = [](float x, float y) { return x != x ? memcmp(&x, &y, sizeof(float)) == 0 : x == y; };
  for (int i = 0; i < 3; ++i) {
    if (!sameBits(a.viewangles[i], b.viewangles[i]))
      return false;
  }
  return a.command_number == b.command_number && a.tick_count == b.tick_count &&
         sameBits(a.forwardmove, b.forwardmove) && sameBits(a.sidemove, b.sidemove) &&
         sameBits(a.upmove, b.upmove) && a.buttons == b.buttons && a.impulse == b.impulse &&
         a.weaponselect == b.weaponselect && a.command_seed == b.command_seed && a.mousedx == b.mousedx &&
         a.mousedy == b.mousedy;
}

// Writes a batch with the client's writer and reads it back.
void RoundTrip(const CUserCmd *in, CUserCmd *out, int count) {
  // At most 359 bits a command.
  static uint8_t bytes[kMaxCommands * 45 + 4];
  bf_write writer(bytes, sizeof(bytes));
  const CUserCmd zero;
  const CUserCmd *from = &zero;
  for (int i = 0; i < count; ++i) {
    WriteUsercmd(&writer, &in[i], from);
    from = &in[i];
  }
  FUZZ_CHECK(!writer.IsOverflowed());
  bf_read reader(bytes, writer.GetNumBytesWritten());
  from = &zero;
  for (int i = 0; i < count; ++i) {
    ReadUsercmd(&reader, &out[i], from);
    from = &out[i];
  }
  FUZZ_CHECK(!reader.IsOverflowed());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  FuzzInput in(data, size);
  const int count = in.Byte() % (kMaxCommands + 1);
  const std::vector<uint8_t> rest = in.Rest();

  CUserCmd cmds[kMaxCommands];
  bf_read buf(rest.data(), int(rest.size()));
  const CUserCmd zero;
  const CUserCmd *from = &zero;
  for (int i = 0; i < count; ++i) {
    ReadUsercmd(&buf, &cmds[i], from);
    FUZZ_CHECK(cmds[i].command_seed == UserCmdSeed(cmds[i].command_number));
    FUZZ_CHECK(cmds[i].command_seed >= 0);
    FUZZ_CHECK(!cmds[i].predicted);
    FUZZ_CHECK(cmds[i].weaponselect < 2048 && cmds[i].weaponsubtype < 64);
    from = &cmds[i];
  }
  if (buf.IsOverflowed())
    return 0;

  // The batch written back and read again keeps every field but a
  // sub-type sent behind an unchanged weapon; that batch, written and read
  // once more, comes back whole.
  CUserCmd once[kMaxCommands], twice[kMaxCommands];
  RoundTrip(cmds, once, count);
  RoundTrip(once, twice, count);
  for (int i = 0; i < count; ++i) {
    FUZZ_CHECK(SameSentFields(once[i], cmds[i]));
    FUZZ_CHECK(SameSentFields(twice[i], once[i]) && twice[i].weaponsubtype == once[i].weaponsubtype);
  }
  return 0;
}

std::vector<FuzzSeed> FuzzMakeSeeds() {
  std::vector<FuzzSeed> out;
  const auto add = [&out](const char *name, const std::vector<CUserCmd> &cmds) {
    uint8_t bytes[4096] = {};
    bf_write buf(bytes, sizeof(bytes));
    const CUserCmd zero;
    const CUserCmd *from = &zero;
    for (const CUserCmd &cmd : cmds) {
      WriteUsercmd(&buf, &cmd, from);
      from = &cmd;
    }
    std::vector<uint8_t> seed = {uint8_t(cmds.size())};
    seed.insert(seed.end(), bytes, bytes + buf.GetNumBytesWritten());
    out.push_back({name, seed});
  };

  std::vector<CUserCmd> walking(4);
  for (int i = 0; i < 4; ++i) {
    walking[i].command_number = 1 + i;
    walking[i].tick_count = 66 + i;
    walking[i].forwardmove = 450.0f;
    walking[i].viewangles.Init(0.0f, 90.0f + float(i), 0.0f);
  }
  add("walking", walking);

  std::vector<CUserCmd> busy(2);
  busy[0].command_number = 900;
  busy[0].buttons = 0x401;
  busy[0].impulse = 101;
  busy[1] = busy[0];
  busy[1].command_number = 905;
  busy[1].weaponselect = 2047;
  busy[1].weaponsubtype = 63;
  busy[1].mousedx = -1;
  busy[1].mousedy = 32767;
  add("weapons-and-mouse", busy);

  add("empty", {});
  return out;
}
