// netadr_t: parsing, text forms, comparisons and socket addresses.
#include "basis1/netadr.h"

#include "os/os_socket.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>

namespace {

netadr_t Parse(const char *text, bool dns = false) {
  netadr_t a;
  a.SetFromString(text, dns);
  return a;
}

netadr_t Ip(uint8 b1, uint8 b2, uint8 b3, uint8 b4, uint16 port = 0) {
  netadr_t a;
  a.SetType(NA_IP);
  a.SetIP(b1, b2, b3, b4);
  a.SetPort(port);
  return a;
}

netadr_t OfType(netadrtype_t type, uint16 port = 0) {
  netadr_t a;
  a.SetType(type);
  a.SetPort(port);
  return a;
}

TEST(NetAdr, SetFromStringTable) {
  struct Case {
    const char *text;
    uint32 ip; // host order
    uint16 port;
  } cases[] = {
      {"192.168.0.10:27015", 0xC0A8000A, 27015},
      {"10.0.0.1", 0x0A000001, 0},
      {"1.2", 0, 0},
      {"1.2.3", 0, 0},
      {"1.2.3.4:", 0x01020304, 0},
      {"1.2.3.4:x", 0x01020304, 0},
      {"1.2.3.4.5", 0x01020304, 0},
      {"300.2.3.4:70000", 0x2C020304, 70000 - 65536}, // each number modulo 256, the port modulo 65536
      {"1.2.3.-1", 0x010203FF, 0},
      {"1. 2.3.4: 80", 0x01020304, 80},              // blanks before numbers, as scanf skips them
      {"99999999999999999999.1.1.1", 0xFF010101, 0}, // 10^20 - 1 is 255 modulo 256
      {"localhost", 0, 0},
      {"localhost:27015", 0, 0},
      {"", 0, 0},
      {"12345", 0, 0},
      {".1.2.3.4", 0, 0},
  };
  for (const Case &c : cases) {
    const netadr_t a = Parse(c.text);
    EXPECT_EQ(a.GetType(), NA_IP) << c.text;
    EXPECT_EQ(a.GetIPHostByteOrder(), c.ip) << c.text;
    EXPECT_EQ(a.GetPort(), c.port) << c.text;
  }
  const netadr_t none = Parse(nullptr);
  EXPECT_EQ(none.GetType(), NA_IP);
  EXPECT_EQ(none.GetIPHostByteOrder(), 0u);
  EXPECT_EQ(none.GetPort(), 0);
}

TEST(NetAdr, SetFromStringWithDnsResolvesLocalhost) {
  const netadr_t a = Parse("localhost:27015", true);
  EXPECT_TRUE(a.IsLocalhost());
  EXPECT_EQ(a.GetPort(), 27015);
  const netadr_t noPort = Parse("localhost", true);
  EXPECT_TRUE(noPort.IsLocalhost());
  EXPECT_EQ(noPort.GetPort(), 0);
  // Dotted text never reaches the resolver, even with DNS on.
  EXPECT_EQ(Parse("1.2", true).GetIPHostByteOrder(), 0u);
  // A failed lookup (an empty host) leaves 0.0.0.0, port 0.
  const netadr_t bad = Parse(":80", true);
  EXPECT_EQ(bad.GetIPHostByteOrder(), 0u);
  EXPECT_EQ(bad.GetPort(), 0);
}

TEST(NetAdr, ParserSurvivesAnyBytes) {
  std::mt19937 rng(12345);
  const char alphabet[] = "0123456789.:-+ \t\xff";
  for (int i = 0; i < 2000; ++i) {
    std::string text(rng() % 40, ' ');
    for (char &ch : text)
      ch = (i & 1) ? char(rng()) : alphabet[rng() % (sizeof(alphabet) - 1)];
    const netadr_t a = Parse(text.c_str());
    EXPECT_EQ(a.GetType(), NA_IP);
  }
}

TEST(NetAdr, ToStringForms) {
  const netadr_t a = Parse("192.168.0.10:27015");
  EXPECT_STREQ(a.ToString(), "192.168.0.10:27015");
  EXPECT_STREQ(a.ToString(true), "192.168.0.10");
  netadr_t cleared;
  cleared.Clear();
  EXPECT_STREQ(cleared.ToString(), "unknown");
  EXPECT_STREQ(OfType(NA_LOOPBACK, 5).ToString(), "loopback");
  EXPECT_STREQ(OfType(NA_BROADCAST, 5).ToString(), "broadcast");
  EXPECT_STREQ(Ip(255, 255, 255, 255, 65535).ToString(), "255.255.255.255:65535");
}

TEST(NetAdr, ToStringRotatesFourBuffers) {
  const netadr_t a = Ip(1, 2, 3, 4, 5);
  const char *results[5];
  for (const char *&r : results)
    r = a.ToString();
  std::set<const char *> distinct(results, results + 4);
  EXPECT_EQ(distinct.size(), 4u);
  EXPECT_EQ(results[4], results[0]);
  // Four results can be used at once.
  const char *first = Ip(9, 9, 9, 9).ToString(true);
  Ip(1, 1, 1, 1).ToString();
  Ip(2, 2, 2, 2).ToString();
  Ip(3, 3, 3, 3).ToString();
  EXPECT_STREQ(first, "9.9.9.9");
}

TEST(NetAdr, IsReservedAdrTable) {
  struct Case {
    netadr_t adr;
    bool reserved;
  } cases[] = {
      {Ip(10, 1, 2, 3), true},       {Ip(127, 0, 0, 1), true},    {Ip(172, 16, 0, 1), true},
      {Ip(172, 31, 255, 255), true}, {Ip(192, 168, 1, 1), true},  {Ip(172, 15, 0, 1), false},
      {Ip(172, 32, 0, 1), false},    {Ip(192, 167, 0, 1), false}, {Ip(192, 169, 0, 1), false},
      {Ip(8, 1, 2, 3), false},       {OfType(NA_LOOPBACK), true}, {OfType(NA_BROADCAST), false},
      {OfType(NA_NULL), false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.adr.IsReservedAdr(), c.reserved) << c.adr.ToString() << " type " << c.adr.GetType();
}

TEST(NetAdr, Comparisons) {
  EXPECT_TRUE(OfType(NA_LOOPBACK, 1).CompareAdr(OfType(NA_LOOPBACK, 2)));
  EXPECT_TRUE(OfType(NA_BROADCAST, 1).CompareAdr(OfType(NA_BROADCAST, 2)));
  EXPECT_FALSE(OfType(NA_LOOPBACK).CompareAdr(OfType(NA_BROADCAST)));

  const netadr_t a = Ip(1, 2, 3, 4, 100), b = Ip(1, 2, 3, 4, 200);
  EXPECT_FALSE(a.CompareAdr(b));
  EXPECT_TRUE(a.CompareAdr(b, true));
  EXPECT_TRUE(a.CompareAdr(Ip(1, 2, 3, 4, 100)));
  EXPECT_FALSE(a.CompareAdr(Ip(1, 2, 3, 5, 100), true));

  netadr_t c1, c2;
  c1.Clear();
  c2.Clear();
  EXPECT_FALSE(c1.CompareAdr(c2));

  EXPECT_TRUE(Ip(10, 20, 1, 1).CompareClassBAdr(Ip(10, 20, 2, 2)));
  EXPECT_FALSE(Ip(10, 20, 1, 1).CompareClassBAdr(Ip(10, 21, 1, 1)));
  EXPECT_TRUE(Ip(10, 20, 30, 1).CompareClassCAdr(Ip(10, 20, 30, 2)));
  EXPECT_FALSE(Ip(10, 20, 30, 1).CompareClassCAdr(Ip(10, 20, 31, 1)));
  EXPECT_TRUE(OfType(NA_LOOPBACK).CompareClassCAdr(OfType(NA_LOOPBACK)));
  EXPECT_FALSE(OfType(NA_BROADCAST).CompareClassBAdr(OfType(NA_BROADCAST)));
  EXPECT_FALSE(Ip(10, 20, 30, 1).CompareClassBAdr(OfType(NA_LOOPBACK)));
}

TEST(NetAdr, ValidityAndAccessors) {
  EXPECT_TRUE(Ip(1, 2, 3, 4, 1).IsValid());
  EXPECT_FALSE(Ip(1, 2, 3, 4, 0).IsValid());
  EXPECT_FALSE(Ip(0, 0, 0, 0, 1).IsValid());
  EXPECT_FALSE(OfType(NA_LOOPBACK, 1).IsValid()); // a loopback needs a non-zero ip too
  netadr_t loop = OfType(NA_LOOPBACK, 1);
  loop.SetIP(127, 0, 0, 1);
  EXPECT_TRUE(loop.IsValid());
  EXPECT_TRUE(loop.IsLocalhost());
  netadr_t none = Ip(1, 2, 3, 4, 1);
  none.SetType(NA_NULL);
  EXPECT_FALSE(none.IsValid());

  netadr_t a;
  a.SetIP(0xC0A80001u);
  EXPECT_EQ(a.m_ip[0], 192);
  EXPECT_EQ(a.m_ip[3], 1);
  EXPECT_EQ(a.GetIPHostByteOrder(), 0xC0A80001u);
  a.SetPort(0x1234);
  EXPECT_EQ(a.GetPort(), 0x1234);
  const uint8 *portBytes = reinterpret_cast<const uint8 *>(&a.m_port);
  EXPECT_EQ(portBytes[0], 0x12); // stored in network order
}

TEST(NetAdr, SocketAddressRoundTrip) {
  sockaddr_storage storage;
  sockaddr *s = reinterpret_cast<sockaddr *>(&storage);
  sockaddr_in sin;

  OfType(NA_LOOPBACK, 27015).ToSockadr(s);
  memcpy(&sin, s, sizeof(sin));
  EXPECT_EQ(sin.sin_family, AF_INET);
  EXPECT_EQ(ntohl(sin.sin_addr.s_addr), 0x7F000001u);
  EXPECT_EQ(ntohs(sin.sin_port), 27015);

  OfType(NA_BROADCAST, 80).ToSockadr(s);
  memcpy(&sin, s, sizeof(sin));
  EXPECT_EQ(sin.sin_addr.s_addr, 0xFFFFFFFFu);

  memset(&storage, 0xAA, sizeof(storage));
  OfType(NA_NULL, 80).ToSockadr(s);
  const uint8 zeros[16] = {};
  EXPECT_EQ(memcmp(s, zeros, 16), 0);

  const netadr_t ip = Ip(192, 168, 0, 10, 27015);
  ip.ToSockadr(s);
  netadr_t back;
  EXPECT_TRUE(back.SetFromSockadr(s));
  EXPECT_TRUE(back.CompareAdr(ip));
  EXPECT_EQ(back.GetType(), NA_IP);

  s->sa_family = AF_INET6;
  EXPECT_FALSE(back.SetFromSockadr(s));
  EXPECT_EQ(back.GetType(), NA_NULL);
  EXPECT_EQ(back.GetIPHostByteOrder(), 0u);
  EXPECT_EQ(back.GetPort(), 0);
}

} // namespace
