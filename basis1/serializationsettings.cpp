// The typed text serialisers' two process-wide settings.
#include "basis1/serializationsettings.h"

namespace {

CUtlCharConversion *s_pSerializationConversion = nullptr;
const char *s_pSerializationArrayDelimiter = nullptr;

} // namespace

void SetSerializationDelimiter(CUtlCharConversion *pConv) { s_pSerializationConversion = pConv; }

CUtlCharConversion *GetSerializationDelimiter() { return s_pSerializationConversion; }

void SetSerializationArrayDelimiter(const char *pDelimiter) { s_pSerializationArrayDelimiter = pDelimiter; }

const char *GetSerializationArrayDelimiter() { return s_pSerializationArrayDelimiter; }
