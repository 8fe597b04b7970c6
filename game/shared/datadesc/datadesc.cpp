// Data descriptions: generated names, table registration, the table check
// and the searches over a class's chain.
#include "datadesc/datadesc.h"

#include "basis0/dbg.h"
#include "basis1/strtools.h"

#include <cstring>

CDatadescGeneratedNameHolder::CDatadescGeneratedNameHolder(const char *pClassName)
    : m_pClassName(pClassName), m_nLenClassName(Q_strlen(pClassName)) {}

CDatadescGeneratedNameHolder::~CDatadescGeneratedNameHolder() {
  for (char *pName : m_Names)
    delete[] pName;
}

const char *CDatadescGeneratedNameHolder::GenerateName(const char *pFunctionName) {
  const size_t nFunction = strlen(pFunctionName);
  char *pName = new char[size_t(m_nLenClassName) + nFunction + 1];
  memcpy(pName, m_pClassName, size_t(m_nLenClassName));
  memcpy(pName + m_nLenClassName, pFunctionName, nFunction + 1);
  m_Names.AddToTail(pName);
  return pName;
}

namespace {
// Constant-initialised, so registrars of any file may link in before it.
CDataDescRegistrar *g_pFirstRegistrar = nullptr;
} // namespace

CDataDescRegistrar::CDataDescRegistrar(datamap_t *(*pfnInit)()) : m_pMap(pfnInit()), m_pNext(g_pFirstRegistrar) {
  g_pFirstRegistrar = this;
}

CDataDescRegistrar *CDataDescRegistrar::First() { return g_pFirstRegistrar; }

datamap_t *DataDescFinish(datamap_t *pMap, typedescription_t *pStorage, int nStorage) {
  pMap->dataNumFields = nStorage - 1;
  pMap->dataDesc = pStorage + 1;
  return pMap;
}

// --- Check

namespace {

constexpr int MAX_EMBED_DEPTH = 32; // deeper only through a structure that embeds itself

bool CheckEntry(const datamap_t *pMap, const typedescription_t &td) {
  const char *pClass = pMap->dataClassName;
  const char *pField = td.fieldName ? td.fieldName : "(unnamed)";
  bool bOk = true;
  const bool bHandlerInput = (td.flags & FTYPEDESC_INPUT) && !(td.flags & FTYPEDESC_SAVE);
  const bool bFunction = (td.flags & FTYPEDESC_FUNCTIONTABLE) != 0;

  if (bHandlerInput || bFunction) {
    if (!td.inputFunc) {
      Warning("%s::%s: %s without its function.\n", pClass, pField, bFunction ? "function entry" : "input");
      bOk = false;
    }
    return bOk;
  }

  // A data member: it must lie inside the object.
  const int64 end = int64(td.fieldOffset) + (td.fieldSizeInBytes > 0 ? td.fieldSizeInBytes : 1);
  if (td.fieldOffset < 0 || (pMap->dataClassSize > 0 && end > pMap->dataClassSize)) {
    Warning("%s::%s: offset %d (%d bytes) lies outside the class (%d bytes).\n", pClass, pField, td.fieldOffset,
            td.fieldSizeInBytes, pMap->dataClassSize);
    bOk = false;
  }
  if (FieldTypeHasFixedSize(td.fieldType) && td.fieldSizeInBytes != td.fieldSize * FieldTypeSize(td.fieldType)) {
    Warning("WARNING! Field %s is using the wrong FIELD_ type!\nFix this or you'll see a crash.\n", pField);
    bOk = false;
  }
  if (td.fieldType == FIELD_EMBEDDED && !td.td) {
    Warning("%s::%s: embedded field without its description.\n", pClass, pField);
    bOk = false;
  }
  if (td.fieldType == FIELD_CUSTOM && !td.pSaveRestoreOps) {
    Warning("%s::%s: custom field without save operations.\n", pClass, pField);
    bOk = false;
  }
  if ((td.flags & (FTYPEDESC_KEY | FTYPEDESC_INPUT | FTYPEDESC_OUTPUT)) && !td.externalName) {
    Warning("%s::%s: key, input or output without a name.\n", pClass, pField);
    bOk = false;
  }
  return bOk;
}

bool CheckChain(datamap_t *pMap, int depth) {
  if (depth > MAX_EMBED_DEPTH) {
    Warning("%s: descriptions nested too deeply.\n", pMap->dataClassName);
    return false;
  }
  bool bOk = true;
  for (datamap_t *pLevel = pMap; pLevel; pLevel = pLevel->baseMap) {
    bool bLevelOk = true;
    for (int i = 0; i < pLevel->dataNumFields; ++i) {
      const typedescription_t &td = pLevel->dataDesc[i];
      bLevelOk &= CheckEntry(pLevel, td);
      if (td.fieldType == FIELD_EMBEDDED && td.td)
        bLevelOk &= CheckChain(td.td, depth + 1);
    }
    bOk &= bLevelOk;
  }
  if (bOk)
    pMap->chains_validated = true;
  return bOk;
}

} // namespace

bool DataMap_Check(datamap_t *pMap) { return pMap ? CheckChain(pMap, 0) : true; }

int DataMap_CheckAll() {
  int nFailed = 0;
  for (CDataDescRegistrar *p = CDataDescRegistrar::First(); p; p = p->Next())
    nFailed += DataMap_Check(p->GetMap()) ? 0 : 1;
  return nFailed;
}

// --- Searches

namespace {

template <typename Match> const typedescription_t *FindInChain(const datamap_t *pMap, Match match) {
  for (; pMap; pMap = pMap->baseMap) {
    for (int i = 0; i < pMap->dataNumFields; ++i) {
      if (match(pMap->dataDesc[i]))
        return &pMap->dataDesc[i];
    }
  }
  return nullptr;
}

} // namespace

const typedescription_t *DataMap_FindFunction(const datamap_t *pMap, inputfunc_t func) {
  if (!func)
    return nullptr;
  return FindInChain(pMap, [func](const typedescription_t &td) {
    return (td.flags & FTYPEDESC_FUNCTIONTABLE) && td.inputFunc == func;
  });
}

const typedescription_t *DataMap_FindFunctionByName(const datamap_t *pMap, const char *pName) {
  if (!pName)
    return nullptr;
  return FindInChain(pMap, [pName](const typedescription_t &td) {
    return (td.flags & FTYPEDESC_FUNCTIONTABLE) && td.fieldName && strcmp(td.fieldName, pName) == 0;
  });
}

const typedescription_t *DataMap_FindOutput(const datamap_t *pMap, const char *pName) {
  if (!pName)
    return nullptr;
  return FindInChain(pMap, [pName](const typedescription_t &td) {
    return td.fieldType == FIELD_CUSTOM && (td.flags & FTYPEDESC_OUTPUT) && td.externalName &&
           Q_stricmp(td.externalName, pName) == 0;
  });
}
