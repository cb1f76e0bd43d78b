/*
 * Keeps one process-wide flag, initialised from QUADRELA_PLAIN_PATHS on first use and changeable
 * afterwards.
 */
#include "pictures/VectorPaths.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<bool>& Allowed() {
    static std::atomic<bool> allowed{[] {
        const char* plain = std::getenv("QUADRELA_PLAIN_PATHS");
        // Unset, empty or "0" allows vector paths; any other value forbids them.
        return plain == nullptr || plain[0] == '\0' || std::strcmp(plain, "0") == 0;
    }()};
    return allowed;
}

} // namespace

bool VectorPathsAllowed() {
    return Allowed().load(std::memory_order_relaxed);
}

void SetVectorPathsAllowed(bool allowed) {
    Allowed().store(allowed, std::memory_order_relaxed);
}
