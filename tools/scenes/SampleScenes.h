#pragma once
// The scenes of the sample pictures. Each paints a whole 24-bit image that already has its size;
// the scenes are laid out in proportions of the width and height.

#include "pictures/FastDib.h"

void PaintSunsetLake(TFastDIB& dib);
void PaintBalloons(TFastDIB& dib);
void PaintLighthouse(TFastDIB& dib);
void PaintCoralReef(TFastDIB& dib);
void PaintStainedGlass(TFastDIB& dib);
void PaintNightCity(TFastDIB& dib);
void PaintWindmillMeadow(TFastDIB& dib);
