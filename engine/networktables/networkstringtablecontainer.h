// CNetworkStringTableContainer: up to 32 tables in id order, owned. The
// engine keeps two (networkStringTableContainerServer and
// networkStringTableContainerClient, served to the game libraries as
// "VEngineServerStringTable001" and "VEngineClientStringTable001").
//
// The sign-on create and snapshot update messages belong to the network
// message layer; this container fills plain records for them
// (StringTableCreateData, StringTableUpdateData) and hands each to a writer
// function the caller gives, so the message classes stay out of here.
#pragma once

#include "basis1/utlvector.h"
#include "networkstringtable.h"
#include "networkstringtabledefs.h"

class bf_read;
class bf_write;
class IClient;

// The fields of a create message for one table, with its payload: the
// table's full pass (WriteUpdate with tick -1), compressed as
// { u32 uncompressed bytes, u32 compressed bytes, LZSS container } when
// bDataCompressed is set.
struct StringTableCreateData {
  const char *pTableName;
  int nMaxEntries;
  int nNumEntries;
  bool bUserDataFixedSize;
  int nUserDataSize;
  int nUserDataSizeBits;
  bool bIsFilenames;
  bool bDataCompressed;
  const uint8 *pData;
  int nLengthInBits;
};

// The fields of an update message for one table.
struct StringTableUpdateData {
  TABLEID tableId;
  int nChangedEntries;
  const uint8 *pData;
  int nLengthInBits;
};

// Write one message into the stream; false when it did not fit.
using StringTableCreateWriter = bool (*)(const StringTableCreateData &create, bf_write &buf);
using StringTableUpdateWriter = bool (*)(const StringTableUpdateData &update, bf_write &buf);

// The receiving end of a create: parses the payload into the new table,
// decompressing it first when it is compressed. False for a payload that
// does not decode.
bool StringTable_ReadCreatePayload(CNetworkStringTable *pTable, bf_read &payload, bool bDataCompressed,
                                   int nNumEntries);

class CNetworkStringTableContainer final : public INetworkStringTableContainer {
public:
  // bFatalCreateErrors: creating at the wrong time, twice or beyond 32
  // tables ends the process. The client's container is told what to create
  // by the server, so there those are engine errors and the create fails.
  explicit CNetworkStringTableContainer(bool bFatalCreateErrors = true);
  ~CNetworkStringTableContainer() override;

  INetworkStringTable *CreateStringTable(const char *tableName, int maxentries, int userdatafixedsize = 0,
                                         int userdatanetworkbits = 0, bool bIsFilenames = false) override;
  void RemoveAllTables() override;
  INetworkStringTable *FindTable(const char *tableName) const override;
  INetworkStringTable *GetTable(TABLEID stringTable) const override;
  int GetNumTables() const override { return m_Tables.Count(); }
  void SetAllowClientSideAddString(INetworkStringTable *table, bool bAllowClientSideAddString) override;
  void CreateDictionary(const char *pchMapName) override;

  void AllowCreation(bool state) { m_bAllowCreation = state; }
  void EnableRollback(bool bState) { m_bEnableRollback = bState; }
  // Answers the previous state.
  bool Lock(bool bLock);
  void SetTick(int tick_count);
  void DirectUpdate(int tick_ack);
  void WriteUpdateMessage(IClient *client, int tick_ack, bf_write &buf, StringTableUpdateWriter pfnWrite);
  void WriteBaselines(const char *pchMapName, bf_write &buf, StringTableCreateWriter pfnWrite);
  void WriteStringTables(bf_write &buf) const;
  bool ReadStringTables(bf_read &buf);
  void Dump() const;

  CNetworkStringTable *GetTableInternal(TABLEID id) const;
  // Each table of this container mirrors into the table of the same name
  // in pMirror (none when pMirror lacks it).
  void SetMirrorTables(CNetworkStringTableContainer *pMirror);

private:
  void ForgetMirrorsInto(const CNetworkStringTable *pTable);

  bool m_bFatalCreateErrors;
  bool m_bAllowCreation = false;
  int m_nTickCount = 0;
  bool m_bLocked = true;
  bool m_bEnableRollback = false;
  CUtlVector<CNetworkStringTable *> m_Tables;
};

extern CNetworkStringTableContainer *networkStringTableContainerServer;
extern CNetworkStringTableContainer *networkStringTableContainerClient;

// Pulls the containers' console commands into a program (the engine core is
// a static library).
