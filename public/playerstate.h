// The part of a player's state the engine reads from the server library:
// how the view angles are forced on the client, and the score. Owned by the
// player entity in the server library.
#pragma once

#include "mathlib/qangle.h"

enum : int {
  FIXANGLE_NONE = 0,
  FIXANGLE_ABSOLUTE = 1, // the client takes v_angle
  FIXANGLE_RELATIVE = 2, // the client turns by anglechange
};

class CPlayerState {
public:
  virtual ~CPlayerState() = default;

  QAngle v_angle{0.0f, 0.0f, 0.0f};
  QAngle anglechange{0.0f, 0.0f, 0.0f};
  int fixangle = FIXANGLE_NONE;
  int frags = 0;
  bool hltv = false; // the relay's master client
};
