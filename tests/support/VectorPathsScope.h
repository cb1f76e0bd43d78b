#pragma once
// The vector paths of the picture code switched on or off for a scope, and put back as they were
// when it ends.

#include "pictures/VectorPaths.h"

class TVectorPathsScope {
  public:
    explicit TVectorPathsScope(bool allowed) : FWas(VectorPathsAllowed()) {
        SetVectorPathsAllowed(allowed);
    }
    ~TVectorPathsScope() { SetVectorPathsAllowed(FWas); }
    TVectorPathsScope(const TVectorPathsScope&) = delete;
    TVectorPathsScope& operator=(const TVectorPathsScope&) = delete;

  private:
    bool FWas;
};
