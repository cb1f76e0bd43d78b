#include "forms/widgets/FixedSize.h"

#include <QWidget>
#include <QWindow>

void SetFixedWindowSize(QWidget& window, int width, int height) {
    window.setFixedSize(width, height);
    // Qt turns logical sizes into device ones by rounding each side times the ratio.
    const qreal ratio = window.devicePixelRatioF();
    const int step = qRound(ratio);
    auto base = [&](int length) {
        const int device = qRound(length * ratio);
        for (int b = 0; step > 1 && b < 4 * step; ++b)
            if ((device - qRound(b * ratio)) % step == 0)
                return b;
        return 0;
    };
    window.setBaseSize(base(width), base(height));
    // The widget passes its base size on to a window made before it was set only when it changes.
    if (QWindow* handle = window.windowHandle())
        handle->setBaseSize(window.baseSize());
}
