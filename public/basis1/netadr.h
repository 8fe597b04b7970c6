// The engine's one network-address type: the in-process loopback "address",
// broadcast, or an IPv4 address with a port. A plain value, copied freely
// and owning nothing. Text conversions are safe from any thread.
#pragma once

#include "basis0/platform.h"

struct sockaddr;

enum netadrtype_t : int32 {
  NA_NULL = 0,     // cleared, invalid
  NA_LOOPBACK = 1, // in-process connection, never on a socket
  NA_BROADCAST = 2,
  NA_IP = 3,
};

struct netadr_t {
  // Type none, ip 0.0.0.0, port 0.
  void Clear();

  void SetType(netadrtype_t type) { m_type = type; }
  netadrtype_t GetType() const { return m_type; }

  // The four bytes of the dotted form, first to last (type unchanged).
  void SetIP(uint8 b1, uint8 b2, uint8 b3, uint8 b4);
  // Host order: b1 in the most significant byte.
  void SetIP(uint32 unIP);
  uint32 GetIPHostByteOrder() const;

  // Ports are given and returned in host order.
  void SetPort(uint16 port);
  uint16 GetPort() const;

  bool IsLoopback() const { return m_type == NA_LOOPBACK; }
  // The ip is 127.0.0.1, whatever the type.
  bool IsLocalhost() const;
  // A non-zero port, a type and a non-zero ip (loopback addresses included).
  bool IsValid() const;
  // The loopback type, or an IPv4 address in 10/8, 127/8, 172.16/12 or
  // 192.168/16.
  bool IsReservedAdr() const;

  // Equal types and: both loopback or both broadcast; or both IPv4 with
  // equal ips and, unless onlyBase, equal ports. Two cleared addresses are
  // not equal.
  bool CompareAdr(const netadr_t &other, bool onlyBase = false) const;
  bool CompareClassBAdr(const netadr_t &other) const;
  bool CompareClassCAdr(const netadr_t &other) const;

  // "loopback", "broadcast", "a.b.c.d" / "a.b.c.d:port" or "unknown". The
  // text lives in one of four per-thread buffers used in turn, so it stays
  // valid until the fourth following call on the same thread.
  const char *ToString(bool onlyBase = false) const;

  // Parses "a.b.c.d[:port]"; with bUseDNS other text is looked up as
  // "host[:port]". Always leaves type IPv4; nothing is reported, so callers
  // check IsValid afterwards. A null text gives 0.0.0.0, port 0.
  void SetFromString(const char *pch, bool bUseDNS = false);

  // s must have room for an IPv4 socket address (16 bytes).
  void ToSockadr(struct sockaddr *s) const;
  // True for an IPv4 socket address; anything else clears this address.
  bool SetFromSockadr(const struct sockaddr *s);

  netadrtype_t m_type = NA_NULL;
  uint8 m_ip[4] = {};
  uint16 m_port = 0; // network byte order
};
