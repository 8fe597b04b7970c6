// The structure-of-arrays container: attribute layout, fills and copies.
#include "basis1/soacontainer.h"

#include "basis0/dbg.h"
#include "basis0/memalloc.h"

#include <climits>
#include <cstring>
#include <new>

namespace {

constexpr size_t kAlignment = 16;
constexpr int kLanes = 4; // elements per SIMD group

// Undefined attributes (and attributes whose memory was freed) all point
// here with strides 0, so stray element addressing stays inside it.
alignas(kAlignment) unsigned char s_Scratch[12 * kLanes];

unsigned char *AllocAligned(size_t bytes) {
  if (bytes == 0)
    return nullptr;
  auto *p = static_cast<unsigned char *>(operator new(bytes, std::align_val_t(kAlignment)));
  memset(p, 0, bytes);
  return p;
}

void FreeAligned(unsigned char *&p) {
  if (p)
    operator delete(p, std::align_val_t(kAlignment));
  p = nullptr;
}

// Size in bytes of a per-element attribute over the grid; false when it does
// not fit the 32-bit strides.
bool PerElementBytes(int elementSize, int paddedColumns, int rows, int slices, size_t *out) {
  size_t bytes = size_t(elementSize);
  if (!MemAlloc_MulSize(bytes, size_t(paddedColumns), &bytes) ||
      !MemAlloc_MulSize(bytes, size_t(rows), &bytes) || !MemAlloc_MulSize(bytes, size_t(slices), &bytes) ||
      bytes > size_t(INT_MAX))
    return false;
  *out = bytes;
  return true;
}

void FillWords(unsigned char *dest, size_t bytes, uint32 bits) {
  Assert(bytes % sizeof(uint32) == 0);
  for (size_t i = 0; i < bytes; i += sizeof(uint32))
    memcpy(dest + i, &bits, sizeof(uint32));
}

} // namespace

int SOAAttributeTypeSize(EAttributeDataType type) {
  switch (type) {
  case ATTRDATATYPE_FLOAT:
  case ATTRDATATYPE_INT:
  case ATTRDATATYPE_UINT:
    return 4;
  case ATTRDATATYPE_VECTOR:
    return 12;
  default:
    return 0;
  }
}

CSOAContainer::CSOAContainer() {
  for (int i = 0; i < MAX_SOA_FIELDS; ++i) {
    m_nDataType[i] = ATTRDATATYPE_NONE;
    m_pSeparateDataMemory[i] = nullptr;
    PointAtScratch(i);
  }
}

CSOAContainer::~CSOAContainer() { Purge(); }

void CSOAContainer::PointAtScratch(int attr) {
  m_pAttributePtrs[attr] = s_Scratch;
  m_nStrideInBytes[attr] = 0;
  m_nRowStrideInBytes[attr] = 0;
  m_nSliceStrideInBytes[attr] = 0;
}

void CSOAContainer::SetStrides(int attr, unsigned char *data) {
  m_pAttributePtrs[attr] = data;
  if (!IsAttributePerElement(attr)) {
    m_nStrideInBytes[attr] = m_nRowStrideInBytes[attr] = m_nSliceStrideInBytes[attr] = 0;
    return;
  }
  const int size = SOAAttributeTypeSize(m_nDataType[attr]);
  m_nStrideInBytes[attr] = size;
  m_nRowStrideInBytes[attr] = size * m_nPaddedColumns;
  m_nSliceStrideInBytes[attr] = size * m_nPaddedColumns * m_nRows;
}

EAttributeDataType CSOAContainer::GetAttributeType(int attr) const {
  Assert(attr >= 0 && attr < MAX_SOA_FIELDS);
  return m_nDataType[attr];
}

size_t CSOAContainer::AttributeSize(int attr) const {
  const int size = SOAAttributeTypeSize(m_nDataType[attr]);
  if (m_pAttributePtrs[attr] == s_Scratch)
    return 0;
  if (!IsAttributePerElement(attr))
    return size_t(size) * kLanes;
  return size_t(m_nSliceStrideInBytes[attr]) * size_t(m_nSlices);
}

void CSOAContainer::SetAttributeType(int attr, EAttributeDataType type, bool perElement) {
  Assert(attr >= 0 && attr < MAX_SOA_FIELDS);
  if (attr < 0 || attr >= MAX_SOA_FIELDS)
    return;
  if (SOAAttributeTypeSize(type) == 0)
    type = ATTRDATATYPE_NONE;
  const uint32 bit = 1u << attr;

  if (!IsSized()) {
    m_nDataType[attr] = type;
    if (type != ATTRDATATYPE_NONE && perElement)
      m_nFieldMask |= bit;
    else
      m_nFieldMask &= ~bit;
    return;
  }

  if (m_nDataType[attr] != ATTRDATATYPE_NONE) {
    if (m_nDataType[attr] != type)
      Warning("CSOAContainer::SetAttributeType - ERROR, trying to change type of previously-defined "
              "attribute %d!\n",
              attr);
    return;
  }
  if (type == ATTRDATATYPE_NONE)
    return;

  // Defined late: the attribute gets a block of its own.
  size_t bytes = size_t(SOAAttributeTypeSize(type)) * kLanes;
  if (perElement &&
      !PerElementBytes(SOAAttributeTypeSize(type), m_nPaddedColumns, m_nRows, m_nSlices, &bytes)) {
    AssertMsg(false, "CSOAContainer: attribute too large");
    return;
  }
  m_nDataType[attr] = type;
  if (perElement)
    m_nFieldMask |= bit;
  else
    m_nFieldMask &= ~bit;
  m_pSeparateDataMemory[attr] = AllocAligned(bytes);
  SetStrides(attr, m_pSeparateDataMemory[attr]);
}

void CSOAContainer::SetSize(int columns, int rows, int slices) {
  FreeMemory();
  m_nColumns = m_nRows = m_nSlices = m_nPaddedColumns = m_nNumQuadsPerRow = 0;
  m_bParallel = false;

  const bool sane = columns >= 1 && rows >= 1 && slices >= 1 && columns <= INT_MAX - (kLanes - 1);
  AssertMsg(sane, "CSOAContainer::SetSize: bad dimensions");
  if (!sane)
    return;
  const int paddedColumns = (columns + kLanes - 1) & ~(kLanes - 1);

  // Lay the attributes out in index order: per-element ones in one block,
  // constant ones (one group each) in another.
  size_t offsets[MAX_SOA_FIELDS] = {};
  size_t dataBytes = 0, constantBytes = 0;
  for (int i = 0; i < MAX_SOA_FIELDS; ++i) {
    const int size = SOAAttributeTypeSize(m_nDataType[i]);
    if (size == 0)
      continue;
    if (IsAttributePerElement(i)) {
      size_t bytes;
      if (!PerElementBytes(size, paddedColumns, rows, slices, &bytes) ||
          __builtin_add_overflow(dataBytes, bytes, &dataBytes)) {
        AssertMsg(false, "CSOAContainer::SetSize: grid too large");
        return;
      }
      offsets[i] = dataBytes - bytes;
    } else {
      offsets[i] = constantBytes;
      constantBytes += size_t(size) * kLanes;
    }
  }

  m_nColumns = columns;
  m_nRows = rows;
  m_nSlices = slices;
  m_nPaddedColumns = paddedColumns;
  m_nNumQuadsPerRow = paddedColumns / kLanes;
  m_bParallel = int64(rows) * int64(columns) > 256;

  m_pDataMemory = AllocAligned(dataBytes);
  m_pConstantDataMemory = AllocAligned(constantBytes);
  for (int i = 0; i < MAX_SOA_FIELDS; ++i) {
    if (SOAAttributeTypeSize(m_nDataType[i]) == 0)
      continue;
    unsigned char *block = IsAttributePerElement(i) ? m_pDataMemory : m_pConstantDataMemory;
    SetStrides(i, block + offsets[i]);
  }
}

void CSOAContainer::FreeMemory() {
  FreeAligned(m_pDataMemory);
  FreeAligned(m_pConstantDataMemory);
  for (int i = 0; i < MAX_SOA_FIELDS; ++i) {
    FreeAligned(m_pSeparateDataMemory[i]);
    PointAtScratch(i);
  }
}

void CSOAContainer::Purge() {
  FreeMemory();
  m_nColumns = m_nRows = m_nSlices = m_nPaddedColumns = m_nNumQuadsPerRow = 0;
  for (int i = 0; i < MAX_SOA_FIELDS; ++i)
    m_nDataType[i] = ATTRDATATYPE_NONE;
  m_nFieldMask = 0;
  m_bParallel = false;
}

namespace {

struct FillJob {
  unsigned char *base;
  int rowStride, sliceStride, slices;
  uint32 bits;
};

// One chunk of a fill: its rows in every slice (contiguous within a slice).
void FillRows(void *context, int firstRow, int endRow) {
  const FillJob &job = *static_cast<const FillJob *>(context);
  const size_t bytes = size_t(endRow - firstRow) * size_t(job.rowStride);
  for (int s = 0; s < job.slices; ++s)
    FillWords(job.base + size_t(s) * job.sliceStride + size_t(firstRow) * job.rowStride, bytes, job.bits);
}

struct CopyJob {
  unsigned char *dest;
  const unsigned char *src;
  int rowStride, sliceStride, slices;
};

void CopyRows(void *context, int firstRow, int endRow) {
  const CopyJob &job = *static_cast<const CopyJob *>(context);
  const size_t bytes = size_t(endRow - firstRow) * size_t(job.rowStride);
  for (int s = 0; s < job.slices; ++s) {
    const size_t offset = size_t(s) * job.sliceStride + size_t(firstRow) * job.rowStride;
    memcpy(job.dest + offset, job.src + offset, bytes);
  }
}

} // namespace

void CSOAContainer::FillAttr(int attr, float value) {
  uint32 bits;
  memcpy(&bits, &value, sizeof(bits));
  FillAttrBits(attr, bits);
}

void CSOAContainer::FillAttrBits(int attr, uint32 bits) {
  Assert(attr >= 0 && attr < MAX_SOA_FIELDS);
  if (attr < 0 || attr >= MAX_SOA_FIELDS || AttributeSize(attr) == 0)
    return;
  if (!IsAttributePerElement(attr)) {
    FillWords(m_pAttributePtrs[attr], AttributeSize(attr), bits);
    return;
  }
  FillJob job{m_pAttributePtrs[attr], m_nRowStrideInBytes[attr], m_nSliceStrideInBytes[attr], m_nSlices,
              bits};
  ForEachRowChunk(FillRows, &job);
}

void CSOAContainer::CopyAttrFrom(const CSOAContainer &other, int attr, int otherAttr) {
  if (otherAttr < 0)
    otherAttr = attr;
  Assert(attr >= 0 && attr < MAX_SOA_FIELDS && otherAttr < MAX_SOA_FIELDS);
  if (attr < 0 || attr >= MAX_SOA_FIELDS || otherAttr >= MAX_SOA_FIELDS)
    return;

  // Storage of another shape would be read past its end or half copied.
  const bool perElement = IsAttributePerElement(attr);
  const bool matches = AttributeSize(attr) != 0 && AttributeSize(attr) == other.AttributeSize(otherAttr) &&
                       m_nDataType[attr] == other.m_nDataType[otherAttr] &&
                       perElement == other.IsAttributePerElement(otherAttr) &&
                       (!perElement || (m_nPaddedColumns == other.m_nPaddedColumns &&
                                        m_nRows == other.m_nRows && m_nSlices == other.m_nSlices));
  AssertMsg(matches, "CSOAContainer::CopyAttrFrom: attributes differ");
  if (!matches || m_pAttributePtrs[attr] == other.m_pAttributePtrs[otherAttr])
    return;

  if (!perElement) {
    memcpy(m_pAttributePtrs[attr], other.m_pAttributePtrs[otherAttr], AttributeSize(attr));
    return;
  }
  CopyJob job{m_pAttributePtrs[attr], other.m_pAttributePtrs[otherAttr], m_nRowStrideInBytes[attr],
              m_nSliceStrideInBytes[attr], m_nSlices};
  ForEachRowChunk(CopyRows, &job);
}
