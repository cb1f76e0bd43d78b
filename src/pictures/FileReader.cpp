#include "pictures/FileReader.h"

#include "core/QdrError.h"
#include "pictures/LargeBlocks.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void RaiseFileError(const char* what, const std::string& fileName) {
    throw EQdrError(std::string(what) + " " + fileName);
}

// An open file, closed when its one owner goes: a copy would close it twice.
class TFileHandle {
  public:
    explicit TFileHandle(int fd) : FFd(fd) {}
    ~TFileHandle() {
        if (FFd >= 0)
            close(FFd);
    }
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;

    int Fd() const { return FFd; }

  private:
    int FFd;
};

} // namespace

TFileBlock ReadFileBlock(const std::string& fileName) {
    // Non-blocking, so that a named pipe given as a picture cannot stall the game.
    const TFileHandle handle(open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    const int fd = handle.Fd();
    if (fd < 0)
        RaiseFileError("Cannot open file", fileName);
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

std::vector<uint8_t> ReadFileBytes(const std::string& fileName) {
    const TFileBlock file = ReadFileBlock(fileName);
    return std::vector<uint8_t>(file.Bytes.get(), file.Bytes.get() + file.Size);
}
