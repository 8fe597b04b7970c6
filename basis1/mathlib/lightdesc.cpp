// The spot light's cone factor.
#include "mathlib/lightdesc.h"

void RecalculateConeFactor(LightDescription_t &light) {
  const float spread = light.m_ThetaDot - light.m_PhiDot;
  light.m_OneOver_ThetaDot_Minus_PhiDot = spread > 1e-10f ? 1.0f / spread : 1.0f;
}
