#pragma once
// Whole picture files read into memory in one go.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// Frees a block of LargeBlocks' AllocateBlock.
struct TFreeBlock {
    void operator()(uint8_t* p) const { std::free(p); }
};

// A whole file in one block of memory, which for a large file lies in huge pages.
struct TFileBlock {
    std::unique_ptr<uint8_t, TFreeBlock> Bytes;
    size_t Size = 0;
};

// The whole file. Raises "Cannot open file %s" when it cannot be opened (also when it is no
// regular file) and "Ошибка чтения файла %s" when reading fails; std::bad_alloc when there is no
// memory for it.
TFileBlock ReadFileBlock(const std::string& fileName);

// The whole file as ReadFileBlock reads it, with its errors, in a vector.
std::vector<uint8_t> ReadFileBytes(const std::string& fileName);
