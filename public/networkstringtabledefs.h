// Networked string tables: named, append-only lists of texts, each with
// optional binary user data, that the server fills and every client mirrors
// (precache lists, player information, instance baselines and the game
// libraries' own tables). Entries are addressed by index so that the rest of
// the system can send a short index instead of a name.
//
// The engine owns two containers of tables: the server's, reached by the
// server library as "VEngineServerStringTable001", and the client's, reached
// by the client library as "VEngineClientStringTable001". Both are singletons
// for the engine's life; the tables in them are created and removed by the
// engine (at every spawn on the server, on connection set-up on the client).
// A caller never frees a table. Everything runs on the engine's main thread.
#pragma once

#include "basis0/platform.h"

#define INTERFACENAME_NETWORKSTRINGTABLESERVER "VEngineServerStringTable001"
#define INTERFACENAME_NETWORKSTRINGTABLECLIENT "VEngineClientStringTable001"

using TABLEID = int;

constexpr int INVALID_STRING_TABLE = -1;
constexpr uint16 INVALID_STRING_INDEX = 0xFFFF; // "no entry" from AddString and FindStringIndex

constexpr int MAX_TABLES = 32; // tables per container; ids travel in 5 bits
constexpr int MAX_TABLES_BITS = 5;
constexpr int MAX_USERDATA_BITS = 14; // fixed-size user data and the variable length field
constexpr int MAX_USERDATA_SIZE = 1 << MAX_USERDATA_BITS; // 16384 bytes
constexpr int MAX_STRINGTABLE_ENTRIES = 32768;            // entry counts travel in 16 bits

class INetworkStringTable;

// Called after an entry was added or its user data changed.
using pfnStringChanged = void (*)(void *object, INetworkStringTable *stringTable, int stringNumber,
                                  const char *newString, const void *newData);

class INetworkStringTable {
public:
  virtual ~INetworkStringTable() = default;

  virtual const char *GetTableName() const = 0;
  virtual TABLEID GetTableId() const = 0;
  virtual int GetNumStrings() const = 0;
  virtual int GetMaxStrings() const = 0;
  virtual int GetEntryBits() const = 0;

  virtual void SetTick(int tick) = 0;
  // True when any entry changed after the tick.
  virtual bool ChangedSinceTick(int tick) const = 0;

  // Adds the text (or finds it: texts differing only in letter case or slash
  // direction are one entry) and stores the user data when length >= 0.
  // Returns the index, negative for a client-side entry, or
  // INVALID_STRING_INDEX for a null text or a full table.
  virtual int AddString(bool bIsServer, const char *value, int length = -1,
                        const void *userdata = nullptr) = 0;

  // Null for an index that names no entry.
  virtual const char *GetString(int stringNumber) const = 0;
  // Ignored for an index that names no entry.
  virtual void SetStringUserData(int stringNumber, int length, const void *userdata) = 0;
  // Null (length 0) for an index that names no entry or an entry without data.
  virtual const void *GetStringUserData(int stringNumber, int *length) const = 0;
  virtual int FindStringIndex(const char *string) = 0;

  virtual void SetStringChangedCallback(void *object, pfnStringChanged changeFunc) = 0;
};

class INetworkStringTableContainer {
public:
  virtual ~INetworkStringTableContainer() = default;

  // userdatafixedsize 0 means variable-size user data.
  virtual INetworkStringTable *CreateStringTable(const char *tableName, int maxentries,
                                                 int userdatafixedsize = 0, int userdatanetworkbits = 0,
                                                 bool bIsFilenames = false) = 0;
  virtual void RemoveAllTables() = 0;

  // Names compare without regard to ASCII case.
  virtual INetworkStringTable *FindTable(const char *tableName) const = 0;
  // Null outside 0 .. GetNumTables() - 1.
  virtual INetworkStringTable *GetTable(TABLEID stringTable) const = 0;
  virtual int GetNumTables() const = 0;

  virtual void SetAllowClientSideAddString(INetworkStringTable *table, bool bAllowClientSideAddString) = 0;

  // Builds the string dictionary of the map from the file-name tables.
  virtual void CreateDictionary(const char *pchMapName) = 0;
};
