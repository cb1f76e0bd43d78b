#pragma once
// A folder of the test's own under the system's temporary folder, removed with everything in it.

#include <cstdint>
#include <string>
#include <vector>

class TTempDir {
  public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    // The folder's path, without a trailing separator.
    const std::string& Path() const { return FPath; }
    // Path of a name inside the folder.
    std::string operator/(const std::string& name) const { return FPath + "/" + name; }

    // Writes a file (creating the folders on its way) and returns its path.
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const;
    std::string Write(const std::string& name, const std::string& text) const;
    std::string MakeFolder(const std::string& name) const;

  private:
    std::string FPath;
};
