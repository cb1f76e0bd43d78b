#include "pictures/LargeBlocks.h"

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>

namespace {

constexpr size_t kHugePage = size_t(2) << 20;
// Below this a block takes only a few small pages and the allocator's own way serves best.
constexpr size_t kLargeBlock = size_t(4) << 20;

size_t HugePagesFor(size_t size) {
    return (size + kHugePage - 1) / kHugePage * kHugePage;
}

// Whole huge pages, aligned to one, offered to the system for huge pages. Where it has none the
// advice is ignored and the block works like any other.
uint8_t* AllocateHugePages(size_t size) {
    if (size > SIZE_MAX - kHugePage)
        return nullptr;
    const size_t rounded = HugePagesFor(size);
    void* block = std::aligned_alloc(kHugePage, rounded);
    if (block)
        madvise(block, rounded, MADV_HUGEPAGE);
    return static_cast<uint8_t*>(block);
}

} // namespace

uint8_t* AllocateBlock(size_t size) {
    if (size < kLargeBlock)
        return static_cast<uint8_t*>(std::malloc(size == 0 ? 1 : size));
    return AllocateHugePages(size);
}

uint8_t* AllocateZeroedBlock(size_t size) {
    if (size < kLargeBlock)
        return static_cast<uint8_t*>(std::calloc(size == 0 ? 1 : size, 1));
    // Mapped fresh from the system, zero already and never cleared again: its pages cost memory
    // only once they are written, so a picture whose decoding fails early costs little. The
    // mapping is trimmed to whole huge pages aligned to one.
    if (size > SIZE_MAX - 2 * kHugePage)
        return nullptr;
    const size_t length = HugePagesFor(size);
    void* mapped = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const uintptr_t start = uintptr_t(mapped);
    const uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start)
        munmap(mapped, aligned - start);
    const uintptr_t end = start + length + kHugePage;
    if (end > aligned + length)
        munmap(reinterpret_cast<void*>(aligned + length), end - (aligned + length));
    madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
    return reinterpret_cast<uint8_t*>(aligned);
}

void FreeZeroedBlock(uint8_t* block, size_t size) {
    if (!block)
        return;
    if (size < kLargeBlock)
        std::free(block);
    else
        munmap(block, HugePagesFor(size));
}
