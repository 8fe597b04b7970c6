// Byte-order descriptions of the map header records.
#include "maploadhelper.h"

#include "datamap.h"

#include <cstddef>

namespace {

typedescription_t Field(fieldtype_t type, const char *pName, size_t offset, int count, int bytes,
                        datamap_t *pEmbedded = nullptr) {
  return typedescription_t{type,    pName,   int(offset), uint16(count), 0,
                           nullptr, nullptr, nullptr,     pEmbedded,     bytes};
}

} // namespace

const datamap_t *LumpDataMap() {
  static typedescription_t s_Fields[] = {
      Field(FIELD_INTEGER, "fileofs", offsetof(lump_t, fileofs), 1, 4),
      Field(FIELD_INTEGER, "filelen", offsetof(lump_t, filelen), 1, 4),
      Field(FIELD_INTEGER, "version", offsetof(lump_t, version), 1, 4),
      Field(FIELD_CHARACTER, "fourCC", offsetof(lump_t, fourCC), 4, 4),
  };
  static datamap_t s_Map = {s_Fields, 4, "lump_t", nullptr};
  return &s_Map;
}

const datamap_t *BSPHeaderDataMap() {
  static typedescription_t s_Fields[] = {
      Field(FIELD_INTEGER, "ident", offsetof(BSPHeader_t, ident), 1, 4),
      Field(FIELD_INTEGER, "m_nVersion", offsetof(BSPHeader_t, m_nVersion), 1, 4),
      Field(FIELD_EMBEDDED, "lumps", offsetof(BSPHeader_t, lumps), HEADER_LUMPS, int(sizeof(lump_t)),
            const_cast<datamap_t *>(LumpDataMap())),
      Field(FIELD_INTEGER, "mapRevision", offsetof(BSPHeader_t, mapRevision), 1, 4),
  };
  static datamap_t s_Map = {s_Fields, 4, "BSPHeader_t", nullptr};
  return &s_Map;
}
