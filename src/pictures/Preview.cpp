#include "pictures/Preview.h"

#include "pictures/QdrUtils.h"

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
                    area.Ratio > 1.0 ? TResampling::Smooth : TResampling::Bilinear);
}

void ReadPreview(const std::string& fileName, const TDeviceArea& area, TPreviewRead read,
                 TFastDIB& preview) {
    TDecodedPicture picture;
    if (read == TPreviewRead::FullAtRatio1 && area.Ratio == 1.0) {
        LoadPicture(fileName, picture);
        FitPreview(picture, area, preview);
        return;
    }
    int width = 0, height = 0;
    LoadReducedPicture(
        fileName,
        [&area](int w, int h, int& shownWidth, int& shownHeight) {
            PreviewDeviceSize(w, h, area, shownWidth, shownHeight);
            // The shrink after the decode keeps the preview's look when it has at least twice
            // the preview's pixels each way to work from: an eighth's block means alone, brought
            // to nearly their own size, blur what the cubic keeps.
            shownWidth *= 2;
            shownHeight *= 2;
        },
        picture, width, height);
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
