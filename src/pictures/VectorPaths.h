#pragma once
// Whether the picture code may take its vector paths (SSSE3, AVX2) where the processor has them.
// The plain paths give the same bytes; they are taken everywhere when the environment variable
// QUADRELA_PLAIN_PATHS is set to anything but "" or "0" at start, so that a machine with the
// vector instructions runs them too. Tests switch between the two within one run.

bool VectorPathsAllowed();
void SetVectorPathsAllowed(bool allowed);
