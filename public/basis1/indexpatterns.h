// 16-bit index lists for simple primitive patterns (lines, line loops,
// polygon fans and quads), as the engine's index builder needs them. Each
// generator fills nIndexCount indices from vertex nFirstVertex, in 16-bit
// arithmetic; a null array writes nothing.
#pragma once

// nFirstVertex, nFirstVertex + 1, ...; returns nIndexCount.
int GenerateSequentialIndexBuffer(unsigned short *pIndices, int nIndexCount, int nFirstVertex);
// Two triangles per 4 vertices: b, b+1, b+2, b, b+2, b+3 (6 indices each).
void GenerateQuadIndexBuffer(unsigned short *pIndices, int nIndexCount, int nFirstVertex);
// A fan around the first vertex: v, v+i+1, v+i+2 (3 indices each).
void GeneratePolygonIndexBuffer(unsigned short *pIndices, int nIndexCount, int nFirstVertex);
// Segments v+i, v+i+1 (2 indices each).
void GenerateLineStripIndexBuffer(unsigned short *pIndices, int nIndexCount, int nFirstVertex);
// nIndexCount / 2 vertices closed into a loop: the closing segment
// (last, first) comes first, then each segment in order.
void GenerateLineLoopIndexBuffer(unsigned short *pIndices, int nIndexCount, int nFirstVertex);
