#include "pictures/PictureList.h"

#include "core/QdrError.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <dirent.h>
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

const std::string& TPictureList::operator[](int index) const {
    // Callers take their index from the count or from a list row; any other is a slip that must
    // not read past the list.
    if (index < 0 || index >= Count())
        throw EQdrError("List index out of bounds (" + std::to_string(index) + ")");
    return FItems[size_t(index)];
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

std::string LowerCaseExtension(const std::string& name) {
    const std::string ext = FileExtension(name);
    return QString::fromUtf8(ext.data(), int(ext.size())).toLower().toStdString();
}

bool IsPictureFileName(const std::string& name) {
    const std::string ext = LowerCaseExtension(name);
    return ext == ".bmp" || ext == ".dib" || ext == ".jpg" || ext == ".jpeg";
}

std::string PictureDisplayName(const std::string& path) {
    const size_t slash = path.rfind(kPathSeparator);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.substr(0, name.size() - FileExtension(name).size());
}
