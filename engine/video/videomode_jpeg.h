// JPEG encoding of frame-buffer read-backs (screenshots and movie frames).
#pragma once

class CUtlBuffer;

// Quality as the screenshot commands take it, clamped to 1..100.
int ClampJPEGQuality(int nQuality);
// Compresses top-to-bottom RGB888 pixels into the buffer (appended) at the
// quality (clamped), baseline; false on a bad size or an encoder error.
bool WriteJPEGImage(const unsigned char *pPixels, int nWidth, int nHeight, int nQuality, CUtlBuffer &out);
