// Typed values to and from byte buffers: numbers, vectors, matrices,
// colours and times.
#include "basis1/utlbufferutil.h"

#include "basis1/strtools.h"
#include "basis1/utlbuffer.h"
#include "color.h"
#include "mathlib/quaternion.h"
#include "mathlib/vector.h"
#include "mathlib/vector2d.h"
#include "mathlib/vector4d.h"
#include "mathlib/vmatrix.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// "%.10f" without trailing zeros, then without a trailing point. Infinities
// and NaNs print without a point and keep every character.
void PutFloatText(CUtlBuffer &buf, float f) {
  char text[64]; // FLT_MAX takes 39 digits before the point
  Q_snprintf(text, sizeof(text), "%.10f", double(f));
  if (strchr(text, '.')) {
    char *end = text + strlen(text);
    while (end[-1] == '0')
      --end;
    if (end[-1] == '.')
      --end;
    *end = 0;
  }
  buf.PutString(text);
}

bool SerializeFloats(CUtlBuffer &buf, const float *pValues, int count) {
  for (int i = 0; i < count; ++i) {
    if (!buf.IsText()) {
      buf.PutFloat(pValues[i]);
      continue;
    }
    if (i > 0)
      buf.PutChar(' '); // indents first when it starts a line
    PutFloatText(buf, pValues[i]);
  }
  return buf.IsValid();
}

bool UnserializeFloats(CUtlBuffer &buf, float *pValues, int count) {
  if (!buf.IsText()) {
    for (int i = 0; i < count; ++i)
      pValues[i] = buf.GetFloat();
    return buf.IsValid();
  }
  for (int i = 0; i < count; ++i) {
    if (buf.Scanf("%f", &pValues[i]) != 1)
      return false;
  }
  return buf.IsValid();
}

} // namespace

bool Serialize(CUtlBuffer &buf, const bool &src) {
  if (buf.IsText())
    buf.Printf("%d", int(src));
  else
    buf.PutUnsignedChar(src ? 1 : 0);
  return buf.IsValid();
}

bool Unserialize(CUtlBuffer &buf, bool &dest) {
  if (buf.IsText()) {
    int value = 0;
    const int count = buf.Scanf("%d", &value);
    dest = value != 0;
    return count == 1 && buf.IsValid();
  }
  dest = buf.GetUnsignedChar() != 0;
  return buf.IsValid();
}

bool Serialize(CUtlBuffer &buf, const int &src) {
  if (buf.IsText())
    buf.Printf("%d", src);
  else
    buf.PutInt(src);
  return buf.IsValid();
}

bool Unserialize(CUtlBuffer &buf, int &dest) {
  if (buf.IsText())
    return buf.Scanf("%d", &dest) == 1 && buf.IsValid();
  dest = buf.GetInt();
  return buf.IsValid();
}

bool Serialize(CUtlBuffer &buf, const float &src) { return SerializeFloats(buf, &src, 1); }
bool Unserialize(CUtlBuffer &buf, float &dest) { return UnserializeFloats(buf, &dest, 1); }
bool Serialize(CUtlBuffer &buf, const Vector2D &src) { return SerializeFloats(buf, src.Base(), 2); }
bool Unserialize(CUtlBuffer &buf, Vector2D &dest) { return UnserializeFloats(buf, dest.Base(), 2); }
bool Serialize(CUtlBuffer &buf, const Vector &src) { return SerializeFloats(buf, src.Base(), 3); }
bool Unserialize(CUtlBuffer &buf, Vector &dest) { return UnserializeFloats(buf, dest.Base(), 3); }
bool Serialize(CUtlBuffer &buf, const Vector4D &src) { return SerializeFloats(buf, src.Base(), 4); }
bool Unserialize(CUtlBuffer &buf, Vector4D &dest) { return UnserializeFloats(buf, dest.Base(), 4); }
bool Serialize(CUtlBuffer &buf, const Quaternion &src) { return SerializeFloats(buf, src.Base(), 4); }

bool Unserialize(CUtlBuffer &buf, Quaternion &dest) {
  if (!UnserializeFloats(buf, dest.Base(), 4))
    return false;
  QuaternionNormalize(dest);
  return true;
}

bool Serialize(CUtlBuffer &buf, const VMatrix &src) {
  if (!buf.IsText()) {
    buf.Put(src.Base(), sizeof(src.m));
    return buf.IsValid();
  }
  for (int row = 0; row < 4; ++row) {
    buf.PutChar('\n');
    SerializeFloats(buf, src[row], 4);
  }
  buf.PutChar('\n');
  return buf.IsValid();
}

bool Unserialize(CUtlBuffer &buf, VMatrix &dest) {
  if (!buf.IsText()) {
    buf.Get(dest.Base(), sizeof(dest.m));
    return buf.IsValid();
  }
  return UnserializeFloats(buf, dest.Base(), 16);
}

bool Serialize(CUtlBuffer &buf, const Color &src) {
  if (buf.IsText()) {
    buf.Printf("%d %d %d %d", src.r(), src.g(), src.b(), src.a());
  } else {
    const unsigned char bytes[4] = {src[0], src[1], src[2], src[3]};
    buf.Put(bytes, 4);
  }
  return buf.IsValid();
}

bool Unserialize(CUtlBuffer &buf, Color &dest) {
  if (buf.IsText()) {
    int r = 0, g = 0, b = 0, a = 0;
    if (buf.Scanf("%d %d %d %d", &r, &g, &b, &a) != 4)
      return false;
    dest.SetColor(r, g, b, a); // each cut to a byte
    return buf.IsValid();
  }
  unsigned char bytes[4];
  buf.Get(bytes, 4);
  dest.SetColor(bytes[0], bytes[1], bytes[2], bytes[3]);
  return buf.IsValid();
}

bool Serialize(CUtlBuffer &buf, const TenthMsTime_t &src) {
  if (buf.IsText())
    buf.Printf("%.04f", src.m_nTenthMs * 0.0001);
  else
    buf.PutInt(src.m_nTenthMs);
  return buf.IsValid();
}

bool Unserialize(CUtlBuffer &buf, TenthMsTime_t &dest) {
  if (!buf.IsText()) {
    dest.m_nTenthMs = buf.GetInt();
    return buf.IsValid();
  }
  // Seconds as a double, leading white space skipped; no number fails.
  const double seconds = buf.GetDouble();
  if (!buf.IsValid())
    return false;
  const double count = seconds * 10000.0;
  if (!(count >= double(INT_MIN) && count <= double(INT_MAX)))
    return false; // out of range, or not a number
  dest.m_nTenthMs = int(floor(count + 0.5));
  return true;
}
