#include "pictures/QdrUtils.h"

#include "core/QdrError.h"
#include "pictures/BmpReader.h"
#include "pictures/ColorProfile.h"
#include "pictures/JpegReader.h"
#include "pictures/LargeBlocks.h"
#include "pictures/SmoothShrink.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kPathSeparator = '/';

// File names are bytes. Valid UTF-8 is read as such; every byte that is not part of a valid
// sequence stands for a private-use character of its own, so that two names that differ only in
// such bytes never collate as one.
QString CollationText(const std::string& s) {
    QString out;
    out.reserve(int(s.size()));
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        int len = 0;
        char32_t cp = 0, min = 0;
        if (b < 0x80) {
            len = 1;
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            len = 2;
            cp = b & 0x1F;
            min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3;
            cp = b & 0x0F;
            min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4;
            cp = b & 0x07;
            min = 0x10000;
        }
        bool valid = len > 0 && i + size_t(len) <= n;
        for (int k = 1; valid && k < len; ++k) {
            if ((p[i + size_t(k)] & 0xC0) != 0x80)
                valid = false;
            else
                cp = (cp << 6) | (p[i + size_t(k)] & 0x3F);
        }
        valid = valid && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        if (!valid) {
            out.append(QChar(char16_t(0xF700 + b)));
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            out.append(QChar(QChar::highSurrogate(cp)));
            out.append(QChar(QChar::lowSurrogate(cp)));
        } else {
            out.append(QChar(char16_t(cp)));
        }
        i += size_t(len);
    }
    return out;
}

bool LowColor = false;

std::string PictureReadError(const std::string& fileName, const std::string& reason) {
    return "Не удаётся прочитать картинку " + fileName + ": " + reason;
}

[[noreturn]] void RaiseFileError(const char* what, const std::string& fileName) {
    throw EQdrError(std::string(what) + " " + fileName);
}

} // namespace

// --- Picture library ---

namespace {
// The user's locale; under the C locale Qt would compare code points, so the root collation
// (which English uses) stands in for it.
QLocale CollationLocale() {
    const QLocale locale;
    return locale.language() == QLocale::C ? QLocale(QLocale::English) : locale;
}
} // namespace

struct TPictureList::TCollation {
    QCollator Collator;
    TCollation() : Collator(CollationLocale()) { Collator.setCaseSensitivity(Qt::CaseInsensitive); }
};

TPictureList::TPictureList() : FCollation(std::make_unique<TCollation>()) {}
TPictureList::~TPictureList() = default;

int TPictureList::Compare(const std::string& a, const std::string& b) const {
    return FCollation->Collator.compare(CollationText(a), CollationText(b));
}

int TPictureList::Add(const std::string& path) {
    const QString key = CollationText(path);
    int lo = 0, hi = Count() - 1;
    bool found = false;
    while (lo <= hi) {
        const int middle = (lo + hi) / 2;
        const int c = FCollation->Collator.compare(CollationText(FItems[size_t(middle)]), key);
        if (c < 0) {
            lo = middle + 1;
        } else {
            hi = middle - 1;
            if (c == 0) {
                found = true;
                lo = middle;
            }
        }
    }
    if (!found)
        FItems.insert(FItems.begin() + lo, path);
    return lo;
}

TPictureList& PictureList() {
    static TPictureList list;
    return list;
}

std::string PictureFolder() {
    // The real path of the executable, so that a link to it still finds the pictures.
    std::string exe(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size());
    if (n <= 0 || size_t(n) >= exe.size())
        return std::string("Images") + kPathSeparator;
    exe.resize(size_t(n));
    return exe.substr(0, exe.rfind(kPathSeparator) + 1) + "Images" + kPathSeparator;
}

void TPictureList::AddAll(const std::vector<std::string>& paths, size_t sharedPrefix) {
    if (!FItems.empty()) {
        for (const std::string& path : paths)
            Add(path);
        return;
    }
    // Inserting one by one into the sorted vector moves every later entry each time. A whole
    // folder is ordered at once instead, with the same comparison; of two equal paths the one
    // met first stays, as with Add. Each path's text for the collator is made once, without the
    // prefix all of them share: equal leading text weighs the same in every path, so it cannot
    // change how two of them compare.
    struct TEntry {
        QString Key;
        const std::string* Path;
    };
    std::vector<TEntry> entries;
    entries.reserve(paths.size());
    for (const std::string& path : paths)
        entries.push_back(TEntry{CollationText(path.substr(sharedPrefix)), &path});
    const QCollator& collator = FCollation->Collator;
    std::stable_sort(entries.begin(), entries.end(), [&collator](const TEntry& a, const TEntry& b) {
        return collator.compare(a.Key, b.Key) < 0;
    });
    FItems.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        if (i == 0 || collator.compare(entries[i - 1].Key, entries[i].Key) != 0)
            FItems.push_back(*entries[i].Path);
}

void ScanPictureFolder() {
    ScanPictureFolder(PictureList(), PictureFolder());
}

void ScanPictureFolder(TPictureList& list, const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    std::string base = folder;
    if (!base.empty() && base.back() != kPathSeparator)
        base += kPathSeparator;
    std::vector<std::string> paths;
    while (const dirent* entry = readdir(dir)) {
        // One level deep: folders are not pictures, whatever their names.
        if (entry->d_type == DT_DIR)
            continue;
        if (IsPictureFileName(entry->d_name))
            paths.push_back(base + entry->d_name);
    }
    closedir(dir);
    list.AddAll(paths, base.size());
}

std::string FileExtension(const std::string& name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || name.find(kPathSeparator, dot) != std::string::npos)
        return std::string();
    return name.substr(dot);
}

namespace {
std::string LowerCase(const std::string& s) {
    return QString::fromUtf8(s.data(), int(s.size())).toLower().toStdString();
}
} // namespace

bool IsPictureFileName(const std::string& name) {
    const std::string ext = LowerCase(FileExtension(name));
    return ext == ".bmp" || ext == ".dib" || ext == ".jpg" || ext == ".jpeg";
}

std::string PictureDisplayName(const std::string& path) {
    const size_t slash = path.rfind(kPathSeparator);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.substr(0, name.size() - FileExtension(name).size());
}

// --- Loading and fitting ---

void SetLowColorDisplay(bool lowColor) {
    LowColor = lowColor;
}
bool LowColorDisplay() {
    return LowColor;
}

namespace {

struct TFreeBlock {
    void operator()(uint8_t* p) const { std::free(p); }
};

// A whole file in one block of memory, which for a large file lies in huge pages.
struct TFileBlock {
    std::unique_ptr<uint8_t, TFreeBlock> Bytes;
    size_t Size = 0;
};

struct TFileHandle {
    int Fd;
    ~TFileHandle() { close(Fd); }
};

TFileBlock ReadFileBlock(const std::string& fileName) {
    // Non-blocking, so that a named pipe given as a picture cannot stall the game.
    const int fd = open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        RaiseFileError("Cannot open file", fileName);
    const TFileHandle handle{fd};
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        RaiseFileError("Cannot open file", fileName);
    TFileBlock file;
    size_t capacity = size_t(st.st_size);
    file.Bytes.reset(AllocateBlock(capacity));
    if (!file.Bytes)
        throw std::bad_alloc();
    for (;;) {
        uint8_t probe[4096];
        // Once the size fstat gave is read, a small read tells the end from a file that grew.
        const bool full = file.Size == capacity;
        uint8_t* target = full ? probe : file.Bytes.get() + file.Size;
        const ssize_t n = read(fd, target, full ? sizeof probe : capacity - file.Size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            RaiseFileError("Ошибка чтения файла", fileName);
        if (n == 0)
            break;
        if (full) {
            capacity = std::max(2 * capacity, capacity + 65536);
            std::unique_ptr<uint8_t, TFreeBlock> grown(AllocateBlock(capacity));
            if (!grown)
                throw std::bad_alloc();
            if (file.Size > 0)
                std::memcpy(grown.get(), file.Bytes.get(), file.Size);
            std::memcpy(grown.get() + file.Size, probe, size_t(n));
            file.Bytes = std::move(grown);
        }
        file.Size += size_t(n);
    }
    return file;
}

} // namespace

std::vector<uint8_t> ReadFileBytes(const std::string& fileName) {
    const TFileBlock file = ReadFileBlock(fileName);
    return std::vector<uint8_t>(file.Bytes.get(), file.Bytes.get() + file.Size);
}

void LoadJpegPicture(TFastDIB& dib, const std::string& fileName) {
    const TFileBlock file = ReadFileBlock(fileName);
    try {
        ReadJpeg(file.Bytes.get(), file.Size, dib, LowColorDisplay());
    } catch (const EPictureTooLarge& e) {
        // The decoder's own errors keep their numbered form; the game's refusals name the file.
        throw EPictureTooLarge(PictureReadError(fileName, e.what()));
    } catch (const EPictureRefused& e) {
        throw EPictureRefused(PictureReadError(fileName, e.what()));
    }
}

void LoadPicture(const std::string& fileName, TFastDIB& dib) {
    try {
        const std::string ext = LowerCase(FileExtension(fileName));
        if (ext == ".jpg" || ext == ".jpeg") {
            LoadJpegPicture(dib, fileName);
        } else if (ext == ".bmp" || ext == ".dib") {
            const TFileBlock file = ReadFileBlock(fileName);
            try {
                ReadBmp(file.Bytes.get(), file.Size, dib);
            } catch (const EQdrError& e) {
                throw EQdrError(PictureReadError(fileName, e.what()));
            }
        }
        if (dib.Bpp() < 24)
            dib.ConvertTo24();
    } catch (const std::bad_alloc&) {
        throw EQdrError("Out of memory");
    }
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
        TFastDIB sized;
        if (width == src.Width() && height == src.Height()) {
            sized.CopyFrom(src);
        } else {
            sized.SetSize(width, height, src.Bpp());
            if (rule == TResampling::Smooth && CanShrinkSmoothly(src, width, height))
                ShrinkSmoothly(src, sized);
            else
                Resample(src, sized);
            sized.SetPendingColors(src.PendingColors());
        }
        // A picture is resampled to be shown: its colours are brought to the screen's on the
        // fewer pixels.
        ConvertToScreenColors(sized);
        dst.Swap(sized);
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
    ResamplePicture(dib, w, h, dib);
}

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
