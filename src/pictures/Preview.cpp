#include "pictures/Preview.h"

#include "pictures/QdrUtils.h"
#include "pictures/ReducedRead.h"

#include <algorithm>

void FitPreview(const TFastDIB& picture, const TDeviceArea& area, TFastDIB& preview) {
    FitPreview(picture.Width(), picture.Height(), picture, area, preview);
}

namespace {

// The preview's size on the device: the fitted size times the ratio, within the area.
void PreviewDeviceSize(int width, int height, const TDeviceArea& area, int& deviceWidth,
                       int& deviceHeight) {
    int w = 0, h = 0;
    FittedSize(width, height, area.Width, area.Height, w, h);
    deviceWidth = std::min(DeviceLength(w, area.Ratio), area.DeviceWidth);
    deviceHeight = std::min(DeviceLength(h, area.Ratio), area.DeviceHeight);
}

} // namespace

void FitPreview(int width, int height, const TFastDIB& source, const TDeviceArea& area,
                TFastDIB& preview) {
    int w = 0, h = 0;
    PreviewDeviceSize(width, height, area, w, h);
    ResamplePicture(source, w, h, preview,
                    area.Ratio > 1.0 ? TResampling::Smooth : FitRule(width, height, w, h));
}

void ReadPreview(const std::string& fileName, const TDeviceArea& area, TFastDIB& preview) {
    TDecodedPicture picture;
    int width = 0, height = 0;
    // A picture that shrinks by 2 or less is so read at full size, and fitted as FitPicture fits
    // it.
    LoadReducedPicture(
        fileName,
        [&area](int w, int h, int& shownWidth, int& shownHeight) {
            PreviewDeviceSize(w, h, area, shownWidth, shownHeight);
        },
        kPreviewReadMargin, picture, width, height);
    FitPreview(width, height, picture, area, preview);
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
