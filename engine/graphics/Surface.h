// Surface: a 16-bit RGB 565 picture and drawing target with a clip rectangle, and every blit, primitive, rotated
// sprite and resample that draws into one. The screen itself is one (g_screen, a view of the back buffer).
#pragma once
#include <cstdint>

// The transparent key of sprites, glyph strips and rotated sprites (magenta).
const uint16_t kColourKey = 0xF81F;

// The bits with which a source pixel of Surface::BlitMarkedRect is marked as a hole: the lowest bit of red, the
// lowest and fifth bit of green and the lowest bit of blue, invisible in the picture itself.
const uint16_t kMarkerBits = 0x0A21;

// How Surface::BlitBlendRect combines a source pixel s with a destination pixel d.
enum BlendMode {
  BlendAdd = 0,              // saturating d + s
  BlendSubtract = 1,         // d - s, clamped at 0
  BlendAnd = 2,              // d & s
  BlendOr = 3,               // d | s
  BlendXor = 4,              // d ^ s
  BlendInvert = 5,           // ~s
  BlendReverseSubtract = 6,  // s - d, clamped at 0
  BlendAddOrSubtract = 7     // add when the source's 6-bit green is 32 or more, else s - d
};

// How Surface::FillRectOp combines its colour c with a destination pixel d.
enum FillOp {
  FillAdd = 0,       // saturating d + c
  FillSubtract = 1,  // d - c, clamped at 0
  FillAnd = 2,
  FillOr = 3,
  FillXor = 4,
  FillChecker = 8    // pixels whose x + y is odd take c
};

// Flags of Surface::Resize and Surface::ResampleInto; none gives 2x2 averaging at exact halves, else bilinear.
enum ResampleFlags {
  ResampleNearest = 1,   // nearest neighbour through Surface::BlitScaled
  ResampleKeyHalve = 2,  // exact halves treat the key as a hole
  ResampleFloat = 4      // bilinear in floats instead of 12-bit fixed point
};

class Surface {
public:
  Surface();
  ~Surface();                                   // Free: a view must be detached first

  // --- life cycle (Surface.cpp)
  int Create(int width, int height);           // 1, or 0 when the pixels cannot be had (surface left empty)
  int CreateFrom(const uint16_t* pixels, int width, int height);
  int Copy(const Surface& other);               // deep copy; the clip becomes the whole surface
  int Attach(uint16_t* pixels, int width, int height); // view foreign pixels without freeing or copying; 0
  void Detach();                                // forget pixels, size and clip without deleting
  void Free();                                  // delete pixels and run list; size and clip 0
  void Take(Surface& other);                    // move other's pixels here, other detached
  // view rows y..y+height-1 of another surface (its pixels, its run list or both) without owning them; detach
  // before freeing. 1, or 0 when the band holds no row of the other surface (this surface is then empty)
  int MakeView(const Surface& other, int y, int height);

  void SetClip(int x0, int y0, int x1, int y1); // clamped: 0 <= x0 <= x1 <= width, likewise y
  void SetClipRect(int x, int y, int width, int height);
  void GetClip(int* x0, int* y0, int* x1, int* y1) const;
  bool HasClip() const;                         // clip differs from (0, 0, width, height)
  void Clear();                                 // clip rectangle to 0
  void Fill(uint16_t colour);                   // clip rectangle to colour

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  uint16_t* Pixels() { return m_pixels; }
  const uint16_t* Pixels() const { return m_pixels; }
  uint16_t* Row(int y) { return m_pixels + (intptr_t)y * m_width; }
  const uint16_t* Row(int y) const { return m_pixels + (intptr_t)y * m_width; }

  // --- blitters (Surface_Blit.cpp); this surface is the destination, never the source. All clip to the clip
  // rectangle and never allocate.
  void BlitRect(const Surface& src, int sx, int sy, int sw, int sh, int dx, int dy);
  void Blit(const Surface& src, int x, int y);
  void BlitKeyedRect(const Surface& src, int sx, int sy, int sw, int sh, int dx, int dy, uint16_t key);
  void BlitKeyed(const Surface& src, int x, int y, uint16_t key);
  void BlitAlphaRect(const Surface& src, int sx, int sy, int sw, int sh, int dx, int dy, uint8_t alpha);
  void BlitAlpha(const Surface& src, int x, int y, uint8_t alpha);
  void BlitAlphaKeyedRect(const Surface& src, int sx, int sy, int sw, int sh, int dx, int dy, uint8_t alpha,
                          uint16_t key);
  void BlitAlphaKeyed(const Surface& src, int x, int y, uint8_t alpha, uint16_t key);
  // mask pixel m: 0 skip, 0xFFFF copy, else blend with weight (m & 31) * 2; the mask has the source's size
  void BlitMaskedRect(const Surface& src, const Surface& mask, int sx, int sy, int sw, int sh, int dx, int dy);
  // coverage pixel c: 0 skip, else the colour blended with weight (c & 31) * 2
  void BlitTintedRect(const Surface& src, uint16_t colour, int sx, int sy, int sw, int sh, int dx, int dy);
  void BlitMasked(const Surface& src, const Surface& mask, int x, int y);
  void BlitTinted(const Surface& src, uint16_t colour, int x, int y);
  void BlitBlendRect(const Surface& src, int sx, int sy, int sw, int sh, int dx, int dy, int mode);
  void BlitBlend(const Surface& src, int x, int y, int mode);
  // w x h at (dx, dy) from the source repeated, anchored at (sx, sy) of the unclipped rectangle
  void BlitTiled(const Surface& src, int sx, int sy, int w, int h, int dx, int dy);
  void BlitTiledFast(const Surface& src, int sx, int sy, int w, int h, int dx, int dy);
  // whole source stretched to w x h, nearest neighbour
  void BlitScaledEx(const Surface& src, int x, int y, int w, int h, uint16_t key, uint8_t alpha, uint8_t useKey);
  void BlitScaled(const Surface& src, int x, int y, int w, int h, uint8_t alpha);
  void BlitScaledAdditive(const Surface& src, int x, int y, int w, int h);
  void AddColour(uint16_t colour);              // saturating add to every pixel of the clip rectangle
  void AddPixel(int x, int y, uint16_t colour);
  void BlitAndOr(const Surface& sprite, const Surface& mask, int x, int y); // d = (d & m) | s
  // (Surface_BlitVariants.cpp) the source rectangle turned left-right
  void BlitMirroredRect(const Surface& src, int sx, int sy, int sw, int sh, int dx, int dy);
  // a copy that skips the source pixels carrying every marker bit (kMarkerBits)
  void BlitMarkedRect(const Surface& src, int sx, int sy, int sw, int sh, int dx, int dy);
  // every pixel whose counterpart in the mask has a 6-bit green below 43 becomes 0; false when sizes differ
  bool MaskByGreen(const Surface& mask);
  // the source cut into three by three parts (corners a third of each side) filling the box (x, y, w, h):
  // corners once, edges and centre repeated; alpha and key as BlitAlphaKeyedRect, the key only with useKey
  void DrawNinePatch(const Surface& src, int x, int y, int w, int h, uint8_t alpha, uint16_t key, uint8_t useKey);

  // --- run-list form (Surface_RunList.cpp): per row, each maximal run of pixels other than a key as length, x, y
  // and (unless shape-only) its pixels; length 0 ends the list. A run-list surface has no plain pixels.
  int EncodeRle(uint16_t key, uint8_t shapeOnly);  // 1, or 0 without pixels or memory (picture kept)
  uint32_t CountNonKey(uint16_t colour) const;     // plain pixels other than the colour
  bool HasRunList() const { return m_runList != nullptr; }
  uint32_t RunListSize() const;                    // 16-bit values including the final 0; 0 without a list
  const uint16_t* FindRunRow(int row) const;       // first run on or below a row of this surface (or the end)
  // run-list source blits, clipped like the rectangle blits: alpha 0 nothing, 255 copies the runs, else blends
  void BlitRunsAlphaRect(const Surface& src, int sx, int sy, int sw, int sh, int dx, int dy, uint8_t alpha);
  void BlitRunsAlpha(const Surface& src, int x, int y, uint8_t alpha);
  // the colour blended by the runs' low five bits as by BlitTintedRect; a shape-only list stores the colour
  void BlitRunsTintedRect(const Surface& src, uint16_t colour, int sx, int sy, int sw, int sh, int dx, int dy);
  void BlitRunsBlend(const Surface& src, int x, int y, int mode);  // whole surface by BlendMode

  // --- fills and primitives (Surface_Draw.cpp). HLine, VLine, ThickLine and FillCircle clip to the surface's
  // bounds; everything else to the clip rectangle. Right and bottom bounds are exclusive.
  void VLine(int x, int y0, int y1, uint16_t colour, uint8_t alpha);
  void HLine(int y, int x0, int x1, uint16_t colour, uint8_t alpha);
  void Line(int x0, int y0, int x1, int y1, uint16_t colour);   // end point excluded
  void LineAlpha(int x0, int y0, int x1, int y1, uint16_t colour, uint8_t alpha);
  void ThickLine(int x0, int y0, int x1, int y1, uint16_t colour); // 3 x 3 pen
  void FrameRect(int x0, int y0, int x1, int y1, uint16_t colour, uint8_t alpha);
  void FillRect(int x0, int y0, int x1, int y1, uint16_t colour, uint8_t alpha);
  void FillRectOp(int x0, int y0, int x1, int y1, uint16_t colour, int op);
  void PutPixel(int x, int y, uint16_t colour);
  void PutPixelAlpha(int x, int y, uint16_t colour, uint8_t alpha);
  void BlendPixel(int x, int y, uint16_t colour, uint8_t alpha); // always blends: alpha 255 gives 63/64
  uint16_t GetPixel(int x, int y) const;                          // 0 outside the clip rectangle
  void Circle(int cx, int cy, int r, uint16_t colour, uint8_t alpha);
  void CircleAlpha(int cx, int cy, int r, uint16_t colour, uint8_t alpha);
  void FillCircle(int cx, int cy, int r, uint16_t colour, uint8_t alpha);
  void FillCircleAdd(int cx, int cy, int r, uint16_t colour);    // saturating add over the disc's span table
  // below alpha 128 every other pixel of the disc at twice the alpha, else FillCircle; surface bounds
  void FillCircleStippled(int cx, int cy, int r, uint16_t colour, uint8_t alpha);
  // the disc's pixels alternately from the pattern (repeated, at the same place) and the colour; surface bounds
  void FillCirclePatterned(int cx, int cy, int r, const Surface& pattern, uint16_t colour, uint8_t alpha);
  void Ellipse(int cx, int cy, int a, int b, uint16_t colour, uint8_t alpha);          // outline, half-axes a, b
  void HyperbolaOutline(int cx, int cy, int a, int b, uint16_t colour, uint8_t alpha); // both branches, rows -b..b
  // count values of x, y pairs joined by Line; closed adds the segment back to the first point
  void Polyline(const int* points, int count, uint16_t colour, bool closed);
  // FillRect without the clip rectangle: callers stay inside the surface (its bounds are still held)
  void FillRectUnclipped(int x0, int y0, int x1, int y1, uint16_t colour, uint8_t alpha);
  // the colour at a fractional position, shared bilinearly among the four pixels around it
  void PutPixelSubpixel(float x, float y, uint16_t colour, uint8_t alpha);
  void InvertPixel(int x, int y);
  void AddLine(int x0, int y0, int x1, int y1, uint16_t colour); // Line through AddPixel
  void SpreadColourAt(int x, int y, uint16_t marker, uint16_t a, uint16_t b);
  void SpreadColour(uint16_t marker, uint16_t a, uint16_t b);
  void Outline(uint16_t background, uint16_t outline);
  void ReplaceColour(uint16_t from, uint16_t to);
  void InvertRect(int x, int y, int width, int height);

  // --- rotated sprites (Surface_Transform.cpp): the whole source turned about a pivot that lands on (x, y)
  void DrawTransformed(const Surface& src, int x, int y, float pivotX, float pivotY, float cosA, float sinA,
                       float scale, uint8_t alpha, uint16_t key);
  // the quadrilateral of four corners (either winding) filled with the sprites' edge scan; alpha as FillRect
  void FillQuad(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3, uint16_t colour, uint8_t alpha);
  // key-aware bilinear; alpha unused; clips to the surface's bounds, not the clip rectangle
  void DrawTransformedSmooth(const Surface& src, int x, int y, float pivotX, float pivotY, float cosA, float sinA,
                             float scale, uint8_t alpha, uint16_t key);

  // --- resampling (Surface_Resample.cpp); the only drawing operations that allocate
  int Resize(int width, int height, uint32_t flags, uint16_t key);      // 1, or 0 when memory runs out
  int ResampleInto(Surface& target, int width, int height, uint32_t flags, uint16_t key) const;

  // Fields in their documented order; public because codecs, fonts and the landscape write pixels directly.
  uint16_t m_width;
  uint16_t m_height;
  uint16_t* m_pixels;       // width x height, row stride = width
  uint16_t* m_runList;      // run-list form of the picture (EncodeRle); null for a plain picture
  uint16_t m_clipX0;        // clip: left and top inclusive, right and bottom exclusive
  uint16_t m_clipY0;
  uint16_t m_clipX1;
  uint16_t m_clipY1;
  uint8_t m_shapeOnly;      // the runs carry no pixels
  uint16_t m_runRow;        // first row of a run-list view (MakeView)

private:
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
};

// The one surface that views the application's back buffer; detached before the display closes or at exit.
extern Surface g_screen;
