// Which route DecodeJpeg takes for 4:2:0 colour pictures: the library's own upsampling and colour conversion, or
// the direct pass from its raw Y, Cb and Cr with AVX2 or AVX-512. Every route gives the same pixels; the widest the
// processor runs is taken unless a test pins a narrower one to check that they agree.
#pragma once

enum class JpegPath { Library, Avx2, Avx512 };

JpegPath BestJpegPath();          // the widest route this processor runs (Library off x86)
JpegPath UsedJpegPath();
void UseJpegPath(JpegPath path);  // capped at BestJpegPath()
