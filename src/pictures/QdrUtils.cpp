#include "pictures/QdrUtils.h"

#include "core/QdrError.h"
#include "pictures/ColorProfile.h"
#include "pictures/Resample.h"

#include <new>

void LoadJpegPicture(TDecodedPicture& dib, const std::string& fileName) {
    ReadJpegFile(dib, fileName, {});
}

void LoadPicture(const std::string& fileName, TDecodedPicture& dib) {
    ReadPictureFile(fileName, dib, {});
}

void FittedSize(int width, int height, int maxWidth, int maxHeight, int& fittedWidth,
                int& fittedHeight) {
    int w = width, h = height;
    // The ratio is formed at extended precision and kept as a double; each product or quotient
    // with a side of the box is formed at extended precision again and truncated. Faults that
    // the division would raise are checked for first.
    using Extended = long double;
    if (h < w) {
        if (h == 0)
            throw EQdrError(kMsgFloatDivisionByZero);
        const double ratio = static_cast<double>(Extended(w) / Extended(h));
        if (w > maxWidth) {
            w = maxWidth;
            h = static_cast<int>(Extended(maxWidth) / Extended(ratio));
        }
        if (h > maxHeight) {
            h = maxHeight;
            w = static_cast<int>(Extended(maxHeight) * Extended(ratio));
        }
    } else {
        if (w == 0)
            throw EQdrError(h == 0 ? kMsgInvalidFloatOp : kMsgFloatDivisionByZero);
        const double ratio = static_cast<double>(Extended(h) / Extended(w));
        if (h > maxHeight) {
            h = maxHeight;
            w = static_cast<int>(Extended(maxHeight) / Extended(ratio));
        }
        if (w > maxWidth) {
            w = maxWidth;
            h = static_cast<int>(Extended(maxWidth) * Extended(ratio));
        }
    }
    // The resampling steps divide by the new sides.
    if ((w != width || h != height) && (w == 0 || h == 0))
        throw EQdrError(kMsgDivisionByZero);
    fittedWidth = w;
    fittedHeight = h;
}

void ResamplePicture(const TFastDIB& src, int width, int height, TFastDIB& dst, TResampling rule) {
    try {
        const std::shared_ptr<const TColorConversion> pending = src.PendingColors();
        TFastDIB sized;
        if (width == src.Width() && height == src.Height()) {
            sized.CopyFrom(src);
        } else {
            sized.SetSize(width, height, src.Bpp());
            if (rule == TResampling::Smooth && CanShrinkSmoothly(src, width, height))
                ShrinkSmoothly(src, sized);
            else
                Resample(src, sized);
        }
        // A picture is resampled to be shown: its colours are brought to the screen's on the
        // fewer pixels.
        ConvertToScreenColors(sized, pending);
        dst.Swap(sized);
        dst.DropPendingColors();
    } catch (const std::bad_alloc&) {
        throw EQdrError("Out of memory");
    }
}

void FitPicture(TFastDIB& dib, int maxWidth, int maxHeight) {
    int w = 0, h = 0;
    FittedSize(dib.Width(), dib.Height(), maxWidth, maxHeight, w, h);
    if (w == dib.Width() && h == dib.Height()) {
        ConvertToScreenColors(dib);
        return;
    }
    ResamplePicture(dib, w, h, dib, FitRule(dib.Width(), dib.Height(), w, h));
}

TResampling FitRule(int width, int height, int fittedWidth, int fittedHeight) {
    return int64_t(width) > 2 * int64_t(fittedWidth) || int64_t(height) > 2 * int64_t(fittedHeight)
               ? TResampling::Smooth
               : TResampling::Bilinear;
}
