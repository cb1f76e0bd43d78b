/*
 * Converts lengths and rectangles between logical pixels and device pixels at a drawing ratio.
 * Sizes of computed areas go through DeviceLength, which rounds halves up. DeviceExtent and
 * LogicalCover round outward instead, adding a pixel of slack when the ratio is fractional.
 */
#include "core/DeviceScale.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsWhole(double v) {
    return std::floor(v) == v;
}

} // namespace

double DrawingRatio(double screenRatio) {
    // The negated test also sends NaN to 1, since every comparison with NaN is false.
    if (!(screenRatio >= 1.0))
        return 1.0;
    return std::min(screenRatio, 4.0);
}

int DeviceLength(int logical, double ratio) {
    return int(std::floor(double(logical) * ratio + 0.5));
}

int DeviceExtent(int logical, double ratio) {
    const double d = double(logical) * ratio;
    // At 1.5, 3 logical pixels give 4.5, so 5 + 1 = 6; 4 give exactly 6, which stays 6.
    return IsWhole(d) ? int(d) : int(std::ceil(d)) + 1;
}

TRect LogicalCover(const TRect& device, double ratio) {
    if (device.Width() <= 0 || device.Height() <= 0)
        return {};
    const int spare = IsWhole(ratio) ? 0 : 1;
    return {int(std::floor((device.Left - spare) / ratio)),
            int(std::floor((device.Top - spare) / ratio)),
            int(std::ceil((device.Right + spare) / ratio)),
            int(std::ceil((device.Bottom + spare) / ratio))};
}

TDeviceArea DeviceArea(int width, int height, double ratio) {
    return {width, height, ratio, DeviceLength(width, ratio), DeviceLength(height, ratio)};
}

TDeviceArea DeviceAreaAt(int left, int top, int width, int height, double ratio) {
    // Differencing rounded corners can differ from DeviceArea: at 1.5, left 1 and width 1 give 3 −
    // 2 = 1, where DeviceArea gives 2.
    return {width, height, ratio, DeviceLength(left + width, ratio) - DeviceLength(left, ratio),
            DeviceLength(top + height, ratio) - DeviceLength(top, ratio)};
}
