#include "pictures/Preview.h"

#include "pictures/QdrUtils.h"

#include <algorithm>

void FitPreview(const TFastDIB& picture, const TDeviceArea& area, TFastDIB& preview) {
    FitPreview(picture.Width(), picture.Height(), picture, area, preview);
}

void FitPreview(int width, int height, const TFastDIB& source, const TDeviceArea& area,
                TFastDIB& preview) {
    int w = 0, h = 0;
    FittedSize(width, height, area.Width, area.Height, w, h);
    ResamplePicture(source, std::min(DeviceLength(w, area.Ratio), area.DeviceWidth),
                    std::min(DeviceLength(h, area.Ratio), area.DeviceHeight), preview,
                    area.Ratio > 1.0 ? TResampling::Smooth : TResampling::Bilinear);
}

void DrawCentred(TFastDIB& surface, int width, int height, const TFastDIB& picture,
                 TColor background) {
    // Both differences are 0 or more after a fit, so the halves are the lower half of an odd one.
    const int x = (width - picture.Width()) / 2;
    const int y = (height - picture.Height()) / 2;
    FillRect(surface, {0, 0, surface.Width(), surface.Height()}, background);
    Draw(surface, x, y, picture);
}

void DrawPreviewSurface(TFastDIB& surface, const TDeviceArea& area, const TFastDIB& preview,
                        TColor background) {
    surface.SetSize(DeviceExtent(area.Width, area.Ratio), DeviceExtent(area.Height, area.Ratio),
                    32);
    DrawCentred(surface, area.DeviceWidth, area.DeviceHeight, preview, background);
}
