// The description of one light as the model renderer takes it, and the
// derived value that spreads a spot light's falloff across its cone edge.
#pragma once

#include "mathlib/vector.h"

enum LightType_t {
  LIGHT_TYPE_POINT = 1,
  LIGHT_TYPE_DIRECTIONAL = 2,
  LIGHT_TYPE_SPOT = 3,
};

enum {
  LIGHT_FLAG_CONSTANT_ATTENUATION = 1 << 0,  // m_Attenuation0 is not 0
  LIGHT_FLAG_LINEAR_ATTENUATION = 1 << 1,    // m_Attenuation1 is not 0
  LIGHT_FLAG_QUADRATIC_ATTENUATION = 1 << 2, // m_Attenuation2 is not 0
  LIGHT_FLAG_ALWAYS = 1 << 3,                // set on every description
};

struct LightDescription_t {
  int m_Type;
  Vector m_Color;
  Vector m_Position;
  Vector m_Direction;
  float m_Range;
  float m_Falloff;
  float m_Attenuation0;
  float m_Attenuation1;
  float m_Attenuation2;
  float m_Theta;    // inner cone angle, radians
  float m_Phi;      // outer cone angle, radians
  float m_ThetaDot; // cosine of the inner cone angle
  float m_PhiDot;   // cosine of the outer cone angle
  // 1 / (m_ThetaDot - m_PhiDot), kept by RecalculateConeFactor.
  float m_OneOver_ThetaDot_Minus_PhiDot;
  int m_Flags;
};

// Stores 1 / (inner cone cosine - outer cone cosine), or 1 when the cone
// edge is too thin (difference at most 1e-10) to spread over.
void RecalculateConeFactor(LightDescription_t &light);
