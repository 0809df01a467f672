// Which copy Surface::BlitRunsAlpha gives whole runs at full alpha: the plain fixed-size moves, 32-byte AVX2 moves,
// or AVX-512 masked moves that take any run of a sprite up to 32 pixels wide without a branch on its length. Every
// path gives the same pixels; the widest the processor runs is taken unless a test pins a narrower one to check
// that they agree.
#pragma once

enum class RunCopyPath { Plain, Avx2, Avx512 };

RunCopyPath BestRunCopyPath();          // the widest path this processor runs (Plain off x86)
RunCopyPath UsedRunCopyPath();
void UseRunCopyPath(RunCopyPath path);  // capped at BestRunCopyPath()
