// The two process-wide settings that steer the typed text serialisers:
// the escape table for strings and the text put between array elements.
// Both start unset. They are plain process-wide values: set them from the
// thread that serialises, around the writes they are meant for.
#pragma once

class CUtlCharConversion;

// The conversion used when strings are put and got in text buffers; null
// (the start value) means strings are written and read without escaping.
void SetSerializationDelimiter(CUtlCharConversion *pConv);
CUtlCharConversion *GetSerializationDelimiter();

// The text put between consecutive elements when arrays are serialised to
// text; null (the start value) puts nothing between them. The text is not
// copied: it must outlive the setting (a literal, as a rule).
void SetSerializationArrayDelimiter(const char *pDelimiter);
const char *GetSerializationArrayDelimiter();
