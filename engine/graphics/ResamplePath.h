// Which vector path the bilinear of Surface::ResampleInto takes. Every path gives the same pixels; the widest the
// processor runs is taken unless a test pins a narrower one to check that they agree.
#pragma once

enum class ResamplePath { Scalar, Sse2, Avx2, Avx512 };

ResamplePath BestResamplePath();          // the widest path this processor runs (Scalar off x86)
ResamplePath UsedResamplePath();
void UseResamplePath(ResamplePath path);  // capped at BestResamplePath()
