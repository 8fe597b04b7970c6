// Byte-order conversion: a small swapper object that knows whether data is
// to be brought into a target byte order, and copies values, arrays and
// whole described structures (datamap_t) into that order. Values may sit at
// any alignment; output and input may be the same buffer. A swapper is a
// plain value with no shared state, safe to use from any thread.
#pragma once

#include "basis0/platform.h"

#include <cstring>
#include <type_traits>

struct datamap_t;

class CByteswap {
public:
  // Starts in the machine's own order: no swapping.
  CByteswap() { SetTargetBigEndian(IsMachineBigEndian()); }

  static constexpr bool IsMachineBigEndian() { return __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__; }

  // Sets the target order; swapping is on when it differs from the machine's.
  void SetTargetBigEndian(bool bigEndian) {
    m_bBigEndian = bigEndian;
    m_bSwapBytes = bigEndian != IsMachineBigEndian();
  }
  // Forces swapping on or off, whatever the target order says.
  void ActivateByteSwapping(bool on) { m_bSwapBytes = on; }

  bool IsSwappingBytes() const { return m_bSwapBytes; }
  bool IsTargetBigEndian() const { return m_bBigEndian; }

  // One value of 1, 2, 4 or 8 bytes, byte-reversed.
  template <typename T> static T SwapValue(T value) {
    static_assert(std::is_trivially_copyable_v<T>);
    static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8);
    if constexpr (sizeof(T) == 1) {
      return value;
    } else {
      unsigned char bytes[sizeof(T)];
      memcpy(bytes, &value, sizeof(T));
      for (size_t i = 0; i < sizeof(T) / 2; ++i) {
        unsigned char t = bytes[i];
        bytes[i] = bytes[sizeof(T) - 1 - i];
        bytes[sizeof(T) - 1 - i] = t;
      }
      memcpy(&value, bytes, sizeof(T));
      return value;
    }
  }

  // count values of `size` bytes (2, 4 or 8) from input to output, reversed
  // when swapping is on and copied otherwise; nothing when unswapped in place.
  void SwapBufferToTargetEndian(void *output, const void *input, int count, int size) const;

  template <typename T> void SwapBufferToTargetEndian(T *output, const T *input, int count = 1) const {
    SwapBufferToTargetEndian(static_cast<void *>(output), static_cast<const void *>(input), count,
                             int(sizeof(T)));
  }

  // A value in the target order (swapped when swapping is on).
  template <typename T> T ToTargetEndian(T value) const { return m_bSwapBytes ? SwapValue(value) : value; }

  // Copies the fields that `map` (and its base maps) describes from input to
  // output, reversing each numeric field when swapping is on. Fields of types
  // the swapper does not know are left untouched in the output.
  void SwapDataDescFields(void *output, const void *input, const datamap_t *map) const;

private:
  bool m_bSwapBytes = false;
  bool m_bBigEndian = false;
};
