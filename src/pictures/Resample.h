#pragma once
// The bilinear resampling of the board's fitting.

#include "pictures/FastDib.h"

// Bilinear resampling in 16.16 fixed point of src into dst (same depth, 24 or 32 bits; dst has
// its size already). Rows are counted from the bottom, so the bottom row and the left column of
// src are sampled exactly.
void Resample(const TFastDIB& src, TFastDIB& dst);
