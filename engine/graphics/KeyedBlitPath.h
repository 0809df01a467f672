// Which vector form the keyed sprite blits take: the plain keyed blit's rows (Surface::BlitKeyed) and the copies of
// whole runs at full alpha (Surface::BlitRunsAlpha). Plain loops; 32-byte AVX2 moves and blends; or AVX-512, where
// the key test of a row is the mask of its store and a run of a sprite up to 64 pixels wide is one or two moves
// without a loop. Every path gives the same pixels; the widest the processor runs is taken unless a test pins a
// narrower one to check that they agree.
#pragma once

enum class KeyedBlitPath { Plain, Avx2, Avx512 };

KeyedBlitPath BestKeyedBlitPath();          // the widest path this processor runs (Plain off x86)
void UseKeyedBlitPath(KeyedBlitPath path);  // capped at BestKeyedBlitPath()

// Read by every keyed blit, so kept where they can read it without a call; set only through UseKeyedBlitPath.
extern KeyedBlitPath g_keyedBlitPath;
inline KeyedBlitPath UsedKeyedBlitPath() { return g_keyedBlitPath; }
