#pragma once
// A picture averaged in blocks of whole pixels, the first step of a big smooth shrink: the block
// rows are made as they are asked for, and the few that are needed at a time are kept.

#include "pictures/FastDib.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// The rows of a picture as averaged in blocks of kx x ky pixels (powers of two), made as they
// are asked for: the mean of each block by halving, rows first, then columns, each step the
// rounded-up mean of two neighbours and a lone last one kept as it is (the last blocks of a side
// that does not divide hold fewer pixels). The few rows that the taps of one row of the result
// need are kept.
template <int B> class TBlockRows {
  public:
    TBlockRows(const TPixelRows& src, int kx, int ky, int keep)
        : FSrc(src), FKx(kx), FKy(ky), FWidth((src.Width() + kx - 1) / kx),
          FHeight((src.Height() + ky - 1) / ky), FKept(size_t(keep), -1),
          FRows(size_t(keep) * RowBytes()), FBlock(RowBytes()),
          FWork(size_t(std::max(ky, 2)) * WorkBytes()) {}

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

    // Block row j, its bytes times 2^7.
    const int16_t* Row(int j);

  private:
    size_t RowBytes() const { return size_t(FWidth) * B; }
    // A row of the source with room for the reads of HalveRow past its end.
    size_t WorkBytes() const { return size_t(FSrc.Width() + 1) * B + 64; }

    void Make(int j, uint8_t* out);

    const TPixelRows FSrc;
    const int FKx, FKy, FWidth, FHeight;
    std::vector<int> FKept;
    std::vector<int16_t> FRows;
    std::vector<uint8_t> FBlock;
    std::vector<uint8_t> FWork;
};

extern template class TBlockRows<3>;
extern template class TBlockRows<4>;
