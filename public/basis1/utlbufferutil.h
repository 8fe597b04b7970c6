// Serialize and Unserialize: one typed value to or from a CUtlBuffer, as text
// or binary according to the buffer's mode. They fix how element files spell
// numbers, vectors, colours, strings, binary blocks and times.
//
// Text forms: ints and bools as decimal; floats as the shortest of "%.10f"
// (trailing zeros and point removed: 2, 1.5); vectors and quaternions as
// blank-separated floats; a matrix as four lines of four floats; a colour as
// four decimal bytes; strings delimited with the serialisation conversion
// (basis1/serializationsettings.h); binary blocks as lines of upper-case
// hexadecimal pairs; times as seconds with four decimals.
//
// Binary forms follow the buffer's byte-swap setting, except the matrix,
// whose 64 bytes are copied as they lie in memory.
//
// Every function returns true when the buffer is in no error state after
// it and, for readers, every expected item was read. Readers are safe on
// any bytes; a failed read leaves the value unspecified.
#pragma once

class CUtlBinaryBlock;
class CUtlBuffer;
class CUtlString;
class Color;
class Quaternion;
class Vector;
class Vector2D;
class Vector4D;
class VMatrix;

// A time as a whole count of ten-thousandths of a second, the resolution
// element files keep.
struct TenthMsTime_t {
  int m_nTenthMs = 0;
  bool operator==(const TenthMsTime_t &) const = default;
};

bool Serialize(CUtlBuffer &buf, const bool &src);
bool Unserialize(CUtlBuffer &buf, bool &dest);
bool Serialize(CUtlBuffer &buf, const int &src);
bool Unserialize(CUtlBuffer &buf, int &dest);
bool Serialize(CUtlBuffer &buf, const float &src);
bool Unserialize(CUtlBuffer &buf, float &dest);
bool Serialize(CUtlBuffer &buf, const Vector2D &src);
bool Unserialize(CUtlBuffer &buf, Vector2D &dest);
bool Serialize(CUtlBuffer &buf, const Vector &src);
bool Unserialize(CUtlBuffer &buf, Vector &dest);
bool Serialize(CUtlBuffer &buf, const Vector4D &src);
bool Unserialize(CUtlBuffer &buf, Vector4D &dest);
// Read quaternions come back normalised.
bool Serialize(CUtlBuffer &buf, const Quaternion &src);
bool Unserialize(CUtlBuffer &buf, Quaternion &dest);
bool Serialize(CUtlBuffer &buf, const VMatrix &src);
bool Unserialize(CUtlBuffer &buf, VMatrix &dest);
bool Serialize(CUtlBuffer &buf, const Color &src);
bool Unserialize(CUtlBuffer &buf, Color &dest);
// Text: "%.04f" seconds; binary: the count as an int. A text time must fit
// the int count (about 59.65 hours either way); it is rounded to the
// nearest count, halves upward.
bool Serialize(CUtlBuffer &buf, const TenthMsTime_t &src);
bool Unserialize(CUtlBuffer &buf, TenthMsTime_t &dest);
// Text: delimited with the serialisation conversion (plain when none is
// set); binary: the text and its terminator. Reading fails when no string
// is there.
bool Serialize(CUtlBuffer &buf, const CUtlString &src);
bool Unserialize(CUtlBuffer &buf, CUtlString &dest);
// Text: a line feed before byte 0 and before every 40th byte after it, each
// byte two upper-case hexadecimal digits, and a final line feed; reading
// takes every pair of digits ahead (white space may separate pairs).
// Binary: the length as an int, then the bytes; a length that the data
// cannot hold fails before anything is allocated.
bool Serialize(CUtlBuffer &buf, const CUtlBinaryBlock &src);
bool Unserialize(CUtlBuffer &buf, CUtlBinaryBlock &dest);
