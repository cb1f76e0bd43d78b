#pragma once
// Shrinking a picture by area averaging: every pixel of the smaller picture is the mean of the
// pixels it covers, each weighted by the part of it that is covered. Detail finer than the smaller
// picture can hold turns into its mean colour instead of false patterns.

#include "pictures/FastDib.h"

// How a picture is brought to another size: by the bilinear rule of the board's fitting, or, for
// pictures drawn on device pixels above a ratio of 1, by averaging every source pixel that a pixel
// of the smaller picture covers (where a side grows, the bilinear rule serves).
enum class TResampling { Bilinear, AreaAverage };

// Whether ShrinkByArea can make a width x height picture of src: no side larger than src's, none
// 0, and src no taller than the accumulators hold (2^24 rows).
bool CanShrinkByArea(const TFastDIB& src, int width, int height);

// dst := src shrunk by area averaging to dst's size (same depth, 24 or 32 bits; dst has its size
// already and CanShrinkByArea holds).
void ShrinkByArea(const TFastDIB& src, TFastDIB& dst);
