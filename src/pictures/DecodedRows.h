#pragma once
// What a decoder tells of a picture's rows while it decodes them.

#include "pictures/FastDib.h"

// Told, on the decoding thread, of a picture's rows as they are decoded: Begin once the picture
// has its size, before any row; RowsDone(end) once rows 0 .. end - 1 are final; End(complete)
// when no more rows come, complete false when the decode failed. From Begin on, another thread
// may read the rows told from the pixels of Begin's picture, holding a share in them (TPixelRows):
// they stay where they are, whoever holds the picture afterwards. None of them may throw.
class TDecodedRows {
  public:
    virtual ~TDecodedRows() = default;
    virtual void Begin(const TFastDIB& picture) = 0;
    virtual void RowsDone(int end) = 0;
    virtual void End(bool complete) = 0;
};
