// netadr_t: comparisons, text forms and socket addresses.
#include "basis1/netadr.h"

#include "basis1/strtools.h"
#include "os/os_socket.h"

#include <cctype>
#include <cstring>

namespace {

// Reads one decimal number the way "%d" does: blanks skipped, an optional
// sign, at least one digit. The value wraps modulo 2^32, so any digit string
// is defined; callers keep only the low 8 or 16 bits.
bool ScanNumber(const char *&p, uint32 &out) {
  const char *s = p;
  while (isspace(uint8(*s)))
    ++s;
  const bool negative = *s == '-';
  if (*s == '-' || *s == '+')
    ++s;
  if (!isdigit(uint8(*s)))
    return false;
  uint32 value = 0;
  while (isdigit(uint8(*s)))
    value = value * 10u + uint32(*s++ - '0');
  out = negative ? 0u - value : value;
  p = s;
  return true;
}

// Scans "%d.%d.%d.%d:%d" and returns how many numbers were read.
int ScanDottedAddress(const char *p, uint32 numbers[5]) {
  static const char kSeparators[4] = {'.', '.', '.', ':'};
  int count = 0;
  while (count < 5) {
    if (!ScanNumber(p, numbers[count]))
      break;
    ++count;
    if (count == 5 || *p != kSeparators[count - 1])
      break;
    ++p;
  }
  return count;
}

} // namespace

void netadr_t::Clear() {
  m_type = NA_NULL;
  memset(m_ip, 0, sizeof(m_ip));
  m_port = 0;
}

void netadr_t::SetIP(uint8 b1, uint8 b2, uint8 b3, uint8 b4) {
  m_ip[0] = b1;
  m_ip[1] = b2;
  m_ip[2] = b3;
  m_ip[3] = b4;
}

void netadr_t::SetIP(uint32 unIP) {
  SetIP(uint8(unIP >> 24), uint8(unIP >> 16), uint8(unIP >> 8), uint8(unIP));
}

uint32 netadr_t::GetIPHostByteOrder() const {
  return uint32(m_ip[0]) << 24 | uint32(m_ip[1]) << 16 | uint32(m_ip[2]) << 8 | uint32(m_ip[3]);
}

void netadr_t::SetPort(uint16 port) { m_port = htons(port); }

uint16 netadr_t::GetPort() const { return ntohs(m_port); }

bool netadr_t::IsLocalhost() const { return m_ip[0] == 127 && m_ip[1] == 0 && m_ip[2] == 0 && m_ip[3] == 1; }

bool netadr_t::IsValid() const {
  return m_port != 0 && m_type != NA_NULL && (m_ip[0] | m_ip[1] | m_ip[2] | m_ip[3]) != 0;
}

bool netadr_t::IsReservedAdr() const {
  if (m_type == NA_LOOPBACK)
    return true;
  if (m_type != NA_IP)
    return false;
  return m_ip[0] == 10 || m_ip[0] == 127 || (m_ip[0] == 172 && m_ip[1] >= 16 && m_ip[1] <= 31) ||
         (m_ip[0] == 192 && m_ip[1] == 168);
}

bool netadr_t::CompareAdr(const netadr_t &other, bool onlyBase) const {
  if (m_type != other.m_type)
    return false;
  if (m_type == NA_LOOPBACK || m_type == NA_BROADCAST)
    return true;
  if (m_type == NA_IP)
    return memcmp(m_ip, other.m_ip, sizeof(m_ip)) == 0 && (onlyBase || m_port == other.m_port);
  return false;
}

bool netadr_t::CompareClassBAdr(const netadr_t &other) const {
  if (m_type != other.m_type)
    return false;
  if (m_type == NA_LOOPBACK)
    return true;
  return m_type == NA_IP && m_ip[0] == other.m_ip[0] && m_ip[1] == other.m_ip[1];
}

bool netadr_t::CompareClassCAdr(const netadr_t &other) const {
  return CompareClassBAdr(other) && (m_type == NA_LOOPBACK || m_ip[2] == other.m_ip[2]);
}

const char *netadr_t::ToString(bool onlyBase) const {
  static thread_local char s_text[4][64];
  static thread_local int s_next = 0;
  char *text = s_text[s_next];
  s_next = (s_next + 1) & 3;

  switch (m_type) {
  case NA_LOOPBACK:
    Q_strncpy(text, "loopback", sizeof(s_text[0]));
    break;
  case NA_BROADCAST:
    Q_strncpy(text, "broadcast", sizeof(s_text[0]));
    break;
  case NA_IP:
    if (onlyBase)
      Q_snprintf(text, sizeof(s_text[0]), "%i.%i.%i.%i", m_ip[0], m_ip[1], m_ip[2], m_ip[3]);
    else
      Q_snprintf(text, sizeof(s_text[0]), "%i.%i.%i.%i:%i", m_ip[0], m_ip[1], m_ip[2], m_ip[3], GetPort());
    break;
  default:
    Q_strncpy(text, "unknown", sizeof(s_text[0]));
    break;
  }
  return text;
}

void netadr_t::SetFromString(const char *pch, bool bUseDNS) {
  memset(m_ip, 0, sizeof(m_ip));
  m_port = 0;
  m_type = NA_IP;
  if (!pch)
    return;

  if (pch[0] >= '0' && pch[0] <= '9' && strchr(pch, '.')) {
    uint32 n[5];
    const int count = ScanDottedAddress(pch, n);
    if (count >= 4)
      SetIP(uint8(n[0]), uint8(n[1]), uint8(n[2]), uint8(n[3]));
    if (count == 5)
      SetPort(uint16(n[4]));
    return;
  }

  if (!bUseDNS)
    return;
  char host[256];
  Q_strncpy(host, pch, sizeof(host));
  char *colon = strchr(host, ':');
  if (colon)
    *colon = 0;
  uint8 ip[4];
  if (!os::ResolveHostIPv4(host, ip))
    return;
  SetIP(ip[0], ip[1], ip[2], ip[3]);
  if (colon) {
    // atoi of the rest: no digits means port 0.
    const char *portText = colon + 1;
    uint32 port = 0;
    ScanNumber(portText, port);
    SetPort(uint16(port));
  }
}

void netadr_t::ToSockadr(struct sockaddr *s) const {
  sockaddr_in sin;
  memset(&sin, 0, sizeof(sin));
  switch (m_type) {
  case NA_BROADCAST:
    sin.sin_family = AF_INET;
    sin.sin_port = m_port;
    sin.sin_addr.s_addr = INADDR_BROADCAST;
    break;
  case NA_IP:
    sin.sin_family = AF_INET;
    sin.sin_port = m_port;
    memcpy(&sin.sin_addr.s_addr, m_ip, sizeof(m_ip));
    break;
  case NA_LOOPBACK:
    sin.sin_family = AF_INET;
    sin.sin_port = m_port;
    sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    break;
  default:
    break;
  }
  static_assert(sizeof(sin) == 16);
  memcpy(s, &sin, sizeof(sin));
}

bool netadr_t::SetFromSockadr(const struct sockaddr *s) {
  if (!s || s->sa_family != AF_INET) {
    Clear();
    return false;
  }
  sockaddr_in sin;
  memcpy(&sin, s, sizeof(sin));
  m_type = NA_IP;
  memcpy(m_ip, &sin.sin_addr.s_addr, sizeof(m_ip));
  m_port = sin.sin_port;
  return true;
}
