#pragma once
// Previews: a picture fitted to a preview area and drawn centred on its surface, on device pixels.

#include "core/DeviceScale.h"
#include "core/Types.h"
#include "pictures/FastDib.h"

#include <string>

// The preview of picture for a preview area: the size FitPicture gives it in the area's logical
// size (with its errors), times the ratio and within the area's device size, resampled from
// picture itself (smoothly above a ratio of 1, and at 1 where FitRule says so). At a ratio of 1 it
// is what FitPicture makes of a copy of picture.
void FitPreview(const TFastDIB& picture, const TDeviceArea& area, TFastDIB& preview);
// The same for a picture of width x height pixels, resampled from source: the picture itself or
// a copy of it at another size that has the detail the preview needs (a device picture made from
// it).
void FitPreview(int width, int height, const TFastDIB& source, const TDeviceArea& area,
                TFastDIB& preview);

// The preview of a picture file for a preview area: the file read (LoadPicture's errors first),
// a JPEG file only as large as the preview needs, and fitted (FitPreview's size and errors).
void ReadPreview(const std::string& fileName, const TDeviceArea& area, TFastDIB& preview);

// Fills the whole surface with background and draws picture centred (truncated halves) in its
// top-left width x height pixels.
void DrawCentred(TFastDIB& surface, int width, int height, const TFastDIB& picture,
                 TColor background);

// The preview area: surface is given the device size that covers it, filled with background, and
// preview (from FitPreview) is drawn centred in the area's device size.
void DrawPreviewSurface(TFastDIB& surface, const TDeviceArea& area, const TFastDIB& preview,
                        TColor background);
