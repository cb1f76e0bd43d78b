#pragma once
// A picture as read from its file: its pixels, and the conversion to sRGB they still wait for
// when the file carries a colour profile other than sRGB. The conversion is run on the fewer
// pixels of the pictures that are shown (fitted, resampled, cut into cells), and travels with the
// picture through its copies, swaps, moves and ConvertTo24; new pixels (SetSize) start without
// one.

#include "pictures/FastDib.h"

#include <memory>
#include <utility>

class TDecodedPicture : public TFastDIB {
  public:
    TDecodedPicture() = default;
    TDecodedPicture(TDecodedPicture&& other) noexcept { Swap(other); }
    TDecodedPicture& operator=(TDecodedPicture&& other) noexcept {
        TDecodedPicture(std::move(other)).Swap(*this);
        return *this;
    }
    // Pixels made elsewhere, in sRGB already.
    explicit TDecodedPicture(TFastDIB&& pixels) noexcept { TFastDIB::Swap(pixels); }
    TDecodedPicture& operator=(TFastDIB&& pixels) noexcept {
        TDecodedPicture(std::move(pixels)).Swap(*this);
        return *this;
    }

    std::shared_ptr<const TColorConversion> PendingColors() const override {
        return FPendingColors;
    }
    void DropPendingColors() override { FPendingColors.reset(); }
    void SetPendingColors(std::shared_ptr<const TColorConversion> conversion) {
        FPendingColors = std::move(conversion);
    }

    void SetSize(int width, int height, int bpp) {
        TFastDIB::SetSize(width, height, bpp);
        FPendingColors.reset();
    }
    // The pixels of src and the conversion they wait for, if any.
    void CopyFrom(const TFastDIB& src) {
        TFastDIB::CopyFrom(src);
        FPendingColors = src.PendingColors();
    }
    void Swap(TDecodedPicture& other) noexcept {
        TFastDIB::Swap(other);
        std::swap(FPendingColors, other.FPendingColors);
    }

  private:
    std::shared_ptr<const TColorConversion> FPendingColors;
};
