// The byte swapper's array and data-description copies.
#include "basis1/byteswap.h"

#include "basis0/dbg.h"
#include "datamap.h"

namespace {

// Reverses count values of `size` bytes. Works through a small copy of each
// value, so output and input may be the same or unaligned.
void ReverseValues(unsigned char *out, const unsigned char *in, int count, int size) {
  unsigned char value[8];
  for (int i = 0; i < count; ++i, in += size, out += size) {
    memcpy(value, in, size);
    for (int b = 0; b < size; ++b)
      out[b] = value[size - 1 - b];
  }
}

} // namespace

void CByteswap::SwapBufferToTargetEndian(void *output, const void *input, int count, int size) const {
  Assert(size == 1 || size == 2 || size == 4 || size == 8);
  if (count <= 0)
    return;
  if (m_bSwapBytes && size > 1) {
    ReverseValues(static_cast<unsigned char *>(output), static_cast<const unsigned char *>(input), count,
                  size);
  } else if (output != input) {
    memmove(output, input, size_t(count) * size_t(size));
  }
}

void CByteswap::SwapDataDescFields(void *output, const void *input, const datamap_t *map) const {
  if (!map)
    return;
  // Base classes lie first in the object, so their fields go first.
  SwapDataDescFields(output, input, map->baseMap);

  auto *out = static_cast<unsigned char *>(output);
  auto *in = static_cast<const unsigned char *>(input);
  for (int i = 0; i < map->dataNumFields; ++i) {
    const typedescription_t &field = map->dataDesc[i];
    unsigned char *fieldOut = out + field.fieldOffset;
    const unsigned char *fieldIn = in + field.fieldOffset;
    const int count = field.fieldSize;

    switch (int(field.fieldType)) {
    case FIELD_FLOAT:
    case FIELD_INTEGER:
      SwapBufferToTargetEndian(fieldOut, fieldIn, count, 4);
      break;
    case FIELD_VECTOR:
      SwapBufferToTargetEndian(fieldOut, fieldIn, 3 * count, 4);
      break;
    case FIELD_QUATERNION:
      SwapBufferToTargetEndian(fieldOut, fieldIn, 4 * count, 4);
      break;
    case FIELD_SHORT:
      SwapBufferToTargetEndian(fieldOut, fieldIn, count, 2);
      break;
    case FIELD_BOOLEAN:
    case FIELD_CHARACTER:
      if (fieldOut != fieldIn)
        memmove(fieldOut, fieldIn, size_t(count));
      break;
    case FIELD_COLOR32:
      if (fieldOut != fieldIn)
        memmove(fieldOut, fieldIn, 4 * size_t(count));
      break;
    case FIELD_EMBEDDED:
      for (int e = 0; e < count; ++e) {
        const size_t step = size_t(e) * size_t(field.fieldSizeInBytes);
        SwapDataDescFields(fieldOut + step, fieldIn + step, field.td);
      }
      break;
    case 28: // two floats
      SwapBufferToTargetEndian(fieldOut, fieldIn, 2 * count, 4);
      break;
    case 29: // 64-bit integer
      SwapBufferToTargetEndian(fieldOut, fieldIn, count, 8);
      break;
    default:
      // Strings, handles, functions and the rest have no portable byte form.
      break;
    }
  }
}
