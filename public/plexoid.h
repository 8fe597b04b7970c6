// The platform's identifier of users, game servers and groups: one 64-bit
// value that travels unchanged wherever an identity is sent or stored.
//   bits 0-31   account id
//   bits 32-51  account instance
//   bits 52-55  account type
//   bits 56-63  universe
// A plain value: copying copies the 64 bits. The engine's text form of a
// player's identity is built by the server from these fields.
#pragma once

#include "basis0/platform.h"

enum EUniverse {
  k_EUniverseInvalid = 0,
  k_EUniversePublic = 1,
  k_EUniverseBeta = 2,
  k_EUniverseInternal = 3,
  k_EUniverseDev = 4,
  k_EUniverseRC = 5,
  k_EUniverseMax = 6,
};

enum EAccountType {
  k_EAccountTypeInvalid = 0,
  k_EAccountTypeIndividual = 1,
  k_EAccountTypeMultiseat = 2,
  k_EAccountTypeGameServer = 3,
  k_EAccountTypeAnonGameServer = 4,
  k_EAccountTypePending = 5,
  k_EAccountTypeContentServer = 6,
  k_EAccountTypeClan = 7,
  k_EAccountTypeChat = 8,
  k_EAccountTypeSuperSeeder = 9,
  k_EAccountTypeAnonUser = 10,
};

class CPlexoID {
public:
  constexpr CPlexoID() = default;
  constexpr explicit CPlexoID(uint64 ulValue) : m_ulValue(ulValue) {}
  constexpr CPlexoID(uint32 unAccountID, uint32 unInstance, EUniverse eUniverse, EAccountType eType) {
    InstancedSet(unAccountID, unInstance, eUniverse, eType);
  }

  // The instance is cut to 20 bits, the type to 4 and the universe to 8.
  constexpr void InstancedSet(uint32 unAccountID, uint32 unInstance, EUniverse eUniverse,
                              EAccountType eType) {
    m_ulValue = uint64(unAccountID) | uint64(unInstance & 0xFFFFFu) << 32 |
                uint64(uint32(eType) & 0xFu) << 52 | uint64(uint32(eUniverse) & 0xFFu) << 56;
  }
  constexpr void SetFromUint64(uint64 ulValue) { m_ulValue = ulValue; }
  constexpr uint64 ConvertToUint64() const { return m_ulValue; }

  constexpr uint32 GetAccountID() const { return uint32(m_ulValue); }
  constexpr uint32 GetUnAccountInstance() const { return uint32(m_ulValue >> 32) & 0xFFFFFu; }
  constexpr EAccountType GetEAccountType() const { return EAccountType(uint32(m_ulValue >> 52) & 0xFu); }
  constexpr EUniverse GetEUniverse() const { return EUniverse(uint32(m_ulValue >> 56)); }

  // A type and a universe are set; nothing else is checked.
  constexpr bool IsValid() const {
    return GetEAccountType() != k_EAccountTypeInvalid && GetEUniverse() != k_EUniverseInvalid;
  }

  constexpr bool operator==(const CPlexoID &other) const = default;

private:
  uint64 m_ulValue = 0;
};

static_assert(sizeof(CPlexoID) == 8);
