// An RGBA colour of four bytes, red first.
#pragma once

#include <cstdint>

class Color {
public:
  constexpr Color() = default;
  constexpr Color(int r, int g, int b, int a = 255)
      : m_r(uint8_t(r)), m_g(uint8_t(g)), m_b(uint8_t(b)), m_a(uint8_t(a)) {}

  constexpr int r() const { return m_r; }
  constexpr int g() const { return m_g; }
  constexpr int b() const { return m_b; }
  constexpr int a() const { return m_a; }
  void SetColor(int r, int g, int b, int a = 255) { *this = Color(r, g, b, a); }
  // Red in the low byte, alpha in the high byte.
  constexpr uint32_t GetRawColor() const {
    return uint32_t(m_r) | uint32_t(m_g) << 8 | uint32_t(m_b) << 16 | uint32_t(m_a) << 24;
  }
  void SetRawColor(uint32_t raw) { *this = Color(raw & 0xFF, raw >> 8 & 0xFF, raw >> 16 & 0xFF, raw >> 24); }
  constexpr bool operator==(const Color &o) const = default;
  uint8_t &operator[](int i) { return (&m_r)[i]; }
  const uint8_t &operator[](int i) const { return (&m_r)[i]; }

private:
  uint8_t m_r = 0, m_g = 0, m_b = 0, m_a = 0;
};

// A colour as four bytes in memory, red first: the layout entities keep and
// send (render colours).
struct color32 {
  uint8_t r, g, b, a;
  constexpr bool operator==(const color32 &) const = default;
};
