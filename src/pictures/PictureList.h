#pragma once
// The picture library: the list of pictures a game can be played on, the folder it is filled
// from, and the rule by which a file name is taken for a picture.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// The sorted list of full paths of the pictures that can be played. Paths are kept as the file
// system spells them (bytes, UTF-8 by convention); the order is a locale-aware comparison that
// ignores letter case, and two paths that compare equal are one entry (the first one added stays).
class TPictureList {
  public:
    TPictureList();
    ~TPictureList();
    TPictureList(const TPictureList&) = delete;
    TPictureList& operator=(const TPictureList&) = delete;

    int Count() const { return int(FItems.size()); }
    // Entry index (0 <= index < Count()); raises EQdrError for any other index.
    const std::string& operator[](int index) const;

    // Inserts path in its sorted place, or finds the entry equal to it; returns the index of the
    // new or the existing entry.
    int Add(const std::string& path);
    // Adds paths one after another, as Add would, and gives the same list. All paths begin with
    // the same sharedPrefix bytes (a folder, say).
    void AddAll(const std::vector<std::string>& paths, size_t sharedPrefix = 0);
    void Clear() { FItems.clear(); }

    // The comparison the list is kept in: negative, zero or positive.
    int Compare(const std::string& a, const std::string& b) const;

  private:
    struct TCollation;
    std::unique_ptr<TCollation> FCollation;
    std::vector<std::string> FItems;
};

// The folder "Images" beside the program's executable, with a trailing separator.
std::string PictureFolder();

// Fills list from folder (one level deep, every entry whose name passes IsPictureFileName,
// hidden files included).
void ScanPictureFolder(TPictureList& list, const std::string& folder);

// The extension of a name: the text from its last "." to the end, provided no path separator
// follows that dot; otherwise empty.
std::string FileExtension(const std::string& name);
// FileExtension lower-cased: what tells a picture's format.
std::string LowerCaseExtension(const std::string& name);
// The extension, lower-cased, is one of ".bmp", ".dib", ".jpg", ".jpeg".
bool IsPictureFileName(const std::string& name);
// The file-name part of a path without its last extension (a.b.jpg shows as a.b).
std::string PictureDisplayName(const std::string& path);
