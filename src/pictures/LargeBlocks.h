#pragma once
// Memory for pictures and picture files. Large blocks are asked for in whole huge pages, so that
// the system hands them out in a few faults instead of one per small page: with small pages,
// getting fresh memory costs more than decoding a large picture into it.

#include <cstddef>
#include <cstdint>

// A block of size bytes, freed with std::free; nullptr when there is no memory. Its content is
// undefined.
uint8_t* AllocateBlock(size_t size);
// A block of size bytes, every byte zero, freed with FreeZeroedBlock and the same size; nullptr
// when there is no memory. A large block is mapped fresh from the system in whole huge pages and
// never cleared (it is zero already), so that its pages cost memory only once they are written.
uint8_t* AllocateZeroedBlock(size_t size);
void FreeZeroedBlock(uint8_t* block, size_t size);
