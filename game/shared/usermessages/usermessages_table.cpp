// The game's user messages. Both game libraries compile this file, so the
// order and sizes are the same on both sides; never reorder or insert in
// the middle: the index is what goes on the wire. A size is the sum of the
// widths the sender writes; -1 is a variable size.
#include "usermessages.h"

void RegisterUserMessages() {
  struct Entry {
    const char *name;
    int size;
  };
  static constexpr Entry kTable[] = {
      {"Geiger", 1},
      {"Train", 1},
      {"HudText", -1},
      {"SayText", -1},
      {"SayText2", -1},
      {"TextMsg", -1},
      {"HudMsg", -1},
      {"ResetHUD", 1},
      {"GameTitle", 0},
      {"ItemPickup", -1},
      {"ShowMenu", -1},
      {"Shake", 13}, // byte command, floats amplitude, frequency, duration
      {"Tilt", 22},  // bytes command, ease; floats pitch, yaw, roll, duration, tilt time
      {"Fade", 10},  // shorts duration, hold, flags; bytes r, g, b, a
      {"MGUIMenu", -1},
      {"Rumble", 3},
      {"Battery", 2},
      {"Damage", 18},
      {"VoiceMask", 17},
      {"RequestState", 0},
      {"CloseCaption", -1},
      {"CloseCaptionDirect", -1},
      {"HintText", -1},
      {"KeyHintText", -1},
      {"SquadMemberDied", 0},
      {"AmmoDenied", 2},
      {"CreditsMsg", 1},
      {"LogoTimeMsg", 4},
      {"AchievementEvent", -1},
      {"UpdateJalopyRadar", -1},
      {"CurrentTimescale", 4},
      {"DesiredTimescale", 13},
      {"CreditsFerruleMsg", 1},
  };
  for (const Entry &entry : kTable)
    usermessages->Register(entry.name, entry.size);
}

namespace {
// Registered at load, before the engine asks for any message information.
struct CRegisterUserMessagesAtLoad {
  CRegisterUserMessagesAtLoad() { RegisterUserMessages(); }
} s_RegisterUserMessagesAtLoad;
} // namespace
