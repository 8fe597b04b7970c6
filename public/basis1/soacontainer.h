// A three-dimensional grid of elements (columns x rows x slices) kept as a
// structure of arrays: each of up to MAX_SOA_FIELDS attributes has its own
// array, with every row padded to whole groups of four elements for SIMD
// work. An attribute may instead be constant: one group of four values that
// every element shares (all its strides are 0, so element addressing still
// works). Large grids are filled and copied on the shared thread pool.
//
// A container is not locked. The parallel operations are complete when they
// return; nothing else may touch the container while they run.
#pragma once

#include "basis0/platform.h"

enum EAttributeDataType : int {
  ATTRDATATYPE_NONE = -1,  // attribute not defined
  ATTRDATATYPE_FLOAT = 0,  // one float
  ATTRDATATYPE_VECTOR = 1, // three floats
  ATTRDATATYPE_INT = 2,    // 32-bit signed integer
  ATTRDATATYPE_UINT = 3,   // 32-bit unsigned (packed colours, masks, indices)
};

enum { MAX_SOA_FIELDS = 32 };

// Element size in bytes of a data type; 0 for ATTRDATATYPE_NONE.
int SOAAttributeTypeSize(EAttributeDataType type);

// How the parallel operations cut the rows: chunks of max(1, rows / 32) rows
// (the last one shorter), each chunk covering its rows in every slice.
struct SOARowChunks {
  int rowsPerChunk;
  int count;
};
SOARowChunks SOAPlanRowChunks(int rows);

class CSOAContainer {
public:
  CSOAContainer();
  ~CSOAContainer();
  CSOAContainer(const CSOAContainer &) = delete;
  CSOAContainer &operator=(const CSOAContainer &) = delete;

  // Before SetSize this only records the type (an undefined type or a
  // constant attribute clears the per-element bit). After SetSize it gives an
  // undefined attribute storage of its own (zeroed when constant); changing
  // the type of a defined attribute is refused with a warning.
  void SetAttributeType(int attr, EAttributeDataType type, bool perElement = true);
  EAttributeDataType GetAttributeType(int attr) const;
  bool IsAttributePerElement(int attr) const { return (m_nFieldMask >> attr) & 1u; }

  // Sizes the grid and lays out every defined attribute: the per-element ones
  // in one block, the constant ones (zeroed) in another. Any earlier storage
  // is released. Each dimension must be at least 1.
  void SetSize(int columns, int rows = 1, int slices = 1);

  int NumCols() const { return m_nColumns; }
  int NumRows() const { return m_nRows; }
  int NumSlices() const { return m_nSlices; }
  int NumPaddedCols() const { return m_nPaddedColumns; }
  int NumGroupsPerRow() const { return m_nNumQuadsPerRow; }
  // True when fills and copies run on the thread pool (rows x columns > 256).
  bool IsParallel() const { return m_bParallel; }

  int ElementStride(int attr) const { return m_nStrideInBytes[attr]; }
  int RowStride(int attr) const { return m_nRowStrideInBytes[attr]; }
  int SliceStride(int attr) const { return m_nSliceStrideInBytes[attr]; }
  // Bytes of storage behind the attribute: the whole grid, or one group.
  size_t AttributeSize(int attr) const;

  void *ElementPointer(int attr, int column = 0, int row = 0, int slice = 0) const {
    return m_pAttributePtrs[attr] + ptrdiff_t(slice) * m_nSliceStrideInBytes[attr] +
           ptrdiff_t(row) * m_nRowStrideInBytes[attr] + ptrdiff_t(column) * m_nStrideInBytes[attr];
  }
  template <typename T> T *ElementPointer(int attr, int column = 0, int row = 0, int slice = 0) const {
    return static_cast<T *>(ElementPointer(attr, column, row, slice));
  }
  void *RowPointer(int attr, int row, int slice = 0) const { return ElementPointer(attr, 0, row, slice); }

  // Writes the value into every lane of the attribute: every element of a
  // per-element attribute, all four values of a constant one. The value is
  // repeated over every 32-bit word, so a vector gets it in each component.
  void FillAttr(int attr, float value);
  void FillAttrBits(int attr, uint32 bits);

  // Copies the whole storage of `other`'s attribute (the same index when
  // otherAttr is -1) into this container's. Both must have the same type,
  // kind and dimensions; a mismatch copies nothing.
  void CopyAttrFrom(const CSOAContainer &other, int attr, int otherAttr = -1);

  // Frees every block and forgets dimensions and attribute types.
  void Purge();
  // Frees every block; attributes keep their types but point at nothing.
  void FreeMemory();

private:
  void PointAtScratch(int attr);
  void SetStrides(int attr, unsigned char *data);
  bool IsSized() const { return m_nColumns > 0; }
  // Runs fn(context, firstRow, endRow) over the row chunks, on the thread
  // pool when the container is large.
  void ForEachRowChunk(void (*fn)(void *context, int firstRow, int endRow), void *context) const;

  int m_nColumns = 0;
  int m_nRows = 0;
  int m_nSlices = 0;
  int m_nPaddedColumns = 0;
  int m_nNumQuadsPerRow = 0;
  unsigned char *m_pDataMemory = nullptr;

  unsigned char *m_pAttributePtrs[MAX_SOA_FIELDS];
  int m_nStrideInBytes[MAX_SOA_FIELDS];
  int m_nRowStrideInBytes[MAX_SOA_FIELDS];
  int m_nSliceStrideInBytes[MAX_SOA_FIELDS];
  EAttributeDataType m_nDataType[MAX_SOA_FIELDS];

  uint32 m_nFieldMask = 0;
  unsigned char *m_pConstantDataMemory = nullptr;
  unsigned char *m_pSeparateDataMemory[MAX_SOA_FIELDS];
  bool m_bParallel = false;
};
