#include "pictures/LargeBlocks.h"

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>

namespace {

constexpr size_t kHugePage = size_t(2) << 20;
// Below this a block takes only a few small pages and the allocator's own way serves best.
constexpr size_t kLargeBlock = size_t(4) << 20;

// Whole huge pages, aligned to one, offered to the system for huge pages. Where it has none the
// advice is ignored and the block works like any other.
uint8_t* AllocateHugePages(size_t size) {
    if (size > SIZE_MAX - kHugePage)
        return nullptr;
    const size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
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
    // A large block comes fresh from the system, already zero, and calloc leaves it untouched:
    // its pages cost memory only once they are written, so a picture whose decoding fails early
    // costs little. The whole huge pages inside it are offered for huge pages.
    uint8_t* block = static_cast<uint8_t*>(std::calloc(size, 1));
    if (block) {
        const uintptr_t first = (uintptr_t(block) + kHugePage - 1) / kHugePage * kHugePage;
        const uintptr_t end = (uintptr_t(block) + size) / kHugePage * kHugePage;
        if (end > first)
            madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    }
    return block;
}
