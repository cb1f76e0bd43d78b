/*
 * Creates a uniquely named folder under the system temporary path when constructed and deletes it,
 * with everything inside, when destroyed. Write and MakeFolder place files and subfolders inside
 * it, creating any missing parent folders, and return their full paths.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

TTempDir::TTempDir() {
    std::string pattern = (fs::temp_directory_path() / "quadrela-test-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX in place, so pattern must be a writable buffer; on
    // success it holds the path of the folder it created.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    FPath = pattern;
}

TTempDir::~TTempDir() {
    // Every filesystem call below reports through ec rather than throwing, so a failed clean-up
    // only leaves the folder behind.
    std::error_code ec;
    // Files made unreadable by a test must not stop the clean-up.
    for (auto it = fs::recursive_directory_iterator(FPath, ec); !ec && it != fs::end(it);
         it.increment(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(FPath, ec);
}

std::string TTempDir::Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const fs::path path = fs::path(FPath) / name;
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
    return path.string();
}

std::string TTempDir::Write(const std::string& name, const std::string& text) const {
    return Write(name, std::vector<uint8_t>(text.begin(), text.end()));
}

std::string TTempDir::MakeFolder(const std::string& name) const {
    const fs::path path = fs::path(FPath) / name;
    fs::create_directories(path);
    return path.string();
}
