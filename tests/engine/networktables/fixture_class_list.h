// The fixture server library's class list as the tests use it: classes
// named by their place in the list, their send tables registered, their
// entity states encoded as the server encodes them, and the classes'
// baselines (the all-zero entity) in an "instancebaseline" table.
#pragma once

#include "fixtures/entity_encode.h"
#include "fixtures/fixture_dt.h"

#include "networktables/dt.h"
#include "server_class.h"
#include "networkstringtabledefs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class FixtureClassList {
protected:
  // Numbers the classes in list order and registers their send tables.
  bool RegisterClasses(ServerClass *pClasses) {
    m_pServerClasses = pClasses;
    std::vector<SendTable *> sendTables;
    int classID = 0;
    for (ServerClass *pClass = pClasses; pClass; pClass = pClass->m_pNext) {
      pClass->m_ClassID = classID++;
      sendTables.push_back(pClass->m_pTable);
    }
    m_nServerClasses = classID;
    return SendTable_Init(sendTables.data(), int(sendTables.size()));
  }

  void AddBaselines(INetworkStringTable *pBaselines) {
    for (int i = 0; i < m_nServerClasses; ++i) {
      const EncodedFields fields = Encode(i, FixtureServerEntity{});
      pBaselines->AddString(true, std::to_string(i).c_str(), (fields.bits + 7) / 8, fields.bytes.data());
    }
  }

  ServerClass *Class(int iClass) const {
    ServerClass *pClass = m_pServerClasses;
    while (iClass-- > 0)
      pClass = pClass->m_pNext;
    return pClass;
  }
  EncodedFields Encode(int iClass, const FixtureServerEntity &entity) const {
    EncodedFields out = EncodeEntity(Class(iClass)->m_pTable, &entity);
    EXPECT_TRUE(out.ok);
    return out;
  }
  // The changed fields from one state of an entity of the class to another,
  // as the server writes them.
  EncodedFields Delta(int iClass, const FixtureServerEntity &from, const FixtureServerEntity &to) const {
    return EntityDelta(Class(iClass)->m_pTable, &from, &to);
  }
  // An entering entity's fields: against the class baseline.
  EncodedFields Entering(int iClass, const FixtureServerEntity &entity) const {
    return Delta(iClass, FixtureServerEntity{}, entity);
  }

  ServerClass *m_pServerClasses = nullptr;
  int m_nServerClasses = 0;
};
