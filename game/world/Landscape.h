// Landscape: the destructible land of a battle. A 565 surface as large as the battle field whose pixels are the
// world picture, one surface row per column (the topmost ground pixel; smaller is higher), the heights as last
// reported for network updates, and the moving lists of debris, falling chunks and fallout. Every height stays
// within 0..land height; columns outside the land read the nearest edge column.
#pragma once
#include <cstdint>

#include "engine/core/GrowArray.h"
#include "engine/graphics/Surface.h"
#include "game/world/LandRecords.h"

struct Vector2;
class ParticleSystem;
class ResourceCache;

// Profile shapes of Landscape::Generate; the "Land Type" setting uses the same numbers.
enum LandType { LandFlat = 0, LandHill = 1, LandGulley = 2, LandPlateau = 3, LandSlope = 4, LandRandom = 5 };

class Landscape : public Surface {
public:
  Landscape();
  ~Landscape();

  // --- height map and surface (Landscape.cpp)
  bool Resize(int width, int height, Surface* background);   // new picture; lists emptied; heights kept in range
  bool AddLayer(Surface* texture, uint8_t depth);
  void ReleaseLayers(ResourceCache& cache);                   // gives the layer textures back to their cache
  void Generate(int minSurface, int maxSurface, int topLimit);
  void BuildProfile(GrowArray<int16_t>& out);                 // one row per column, by m_landType
  int HeightAt(int x) const {                                 // clamped to the land's columns; 0 without any
    const int n = m_heights.Count();
    if (n == 0)
      return 0;
    return m_heights[x < 0 ? 0 : (x >= n ? n - 1 : x)];
  }
  Vector2 Normal(int x) const;
  void ChangedColumns(uint16_t* first, uint16_t* last);
  void Update(float dt);
  void Settle();
  void StampBitmap(const Surface& bitmap, float scale, int x);
  bool ApplyHeights(const int16_t* heights, int count, int sourceHeight, float factor);
  bool ApplyHeightRange(const int16_t* heights, int first, int last, int sourceWidth, int sourceHeight,
                        float hFactor, float vFactor);
  uint16_t SkyPixel(int x, int y) const;                      // the background at (x, y), 0 without one
  int LandWidth() const { return m_width; }
  int LandHeight() const { return m_height; }
  // While the heights are held steady (from BeginSteadyHeights to EndSteadyHeights nothing may change them) a stamp
  // names their content: the same stamp always means the same heights, so what was worked out from them while a
  // stamp stood still holds when it stands again. 0 outside such a span.
  void BeginSteadyHeights();
  void EndSteadyHeights() { m_steadyStamp = 0; }
  uint32_t SteadyStamp() const { return m_steadyStamp; }

  // --- deformation (Landscape_Deform.cpp)
  void Carve(int cx, int cy, int r, float debrisFraction);
  void Crackle(int cx, int cy, int inner, int outer, int percent);
  void CrackleRing(int cx, int cy, int q, int strength, int percent);
  void BlendBelowSurface(int x, int y, int strength);
  void SaveColumns(int x, int r);
  void ChangedRange(int x, int r, int* first, int* last);
  void AddDirt(int x, int y, int r);
  int DetachColumn(int x, int y0, int y1);
  void CutChunks(int x, int bottom, int top);
  void SpawnFallout(int x, int y, int r, float density, float damageRate, float life, int red, int green,
                    int blue, Tank* owner);
  void CarveBeam(const Surface& mask, int mx, int my);
  void MoveFallout(float dt);
  void MoveDebris(float dt);
  void MoveChunks(float dt);
  void ClearMovingLists();

  // -- drawing (Landscape_Draw.cpp, world2)
  void DrawOldSchool(Surface& target, int viewX, int viewY) const;
  void DrawPicture(Surface& target, int viewX, int viewY) const;
  void DrawWargame(Surface& target, int viewX, int viewY) const;
  void DrawOutline(Surface& target, int viewX, int viewY, uint16_t colour) const;
  // -- particles on the ground (Landscape_Particles.cpp, world2)
  void RemoveParticlesBelow(ParticleSystem& system) const;
  void RemoveParticlesOffSurface(ParticleSystem& system) const;
  void SlideParticles(ParticleSystem& system, float speedFactor) const;
  // -- end drawing

  GrowArray<int16_t> m_heights;
  GrowArray<int16_t> m_savedHeights;
  GrowArray<int16_t> m_sentHeights;
  uint8_t m_settlePending;
  int32_t m_walkStep;
  int32_t m_smoothRadius;
  int32_t m_landType;
  int32_t m_minSurface;
  int32_t m_maxSurface;
  int32_t m_topLimit;
  int32_t m_backgroundNumber;
  Surface* m_texture;                         // background resized to the land; not owned
  GrowArray<Surface*> m_layers;               // not owned (image cache)
  GrowArray<uint8_t> m_layerOffsets;
  GrowArray<Debris> m_debris;
  GrowArray<FallingChunk*> m_chunks;          // owned
  GrowArray<FalloutParticle> m_fallout;
  GrowArray<int16_t> m_solidTops;             // per column, the top row of a stamped block; empty: none
  GrowArray<int16_t> m_stampedHeights;        // the heights the last stamp names
  uint32_t m_stamp = 0;                       // the last stamp given, 0 for none
  uint32_t m_steadyStamp = 0;                 // the stamp of the span held now, 0 outside one

private:
  void SetHeight(int x, int h);               // clamped to 0..land height
  void PaintDirtRows(int x, int y0, int y1);  // rows y0..y1-1, one random grey per pixel
  void PaintSkyRows(int x, int y0, int y1);
  int DebrisRestingColumn(int n) const;       // where a grain landing on column n rolls to

  Landscape(const Landscape&) = delete;
  Landscape& operator=(const Landscape&) = delete;
};

// Prepares a beam mask: scanning each column from the bottom up, a non-zero pixel gets bit 0 set when a zero pixel
// was met below it, cleared otherwise.
void MarkShadowedPixels(Surface& mask);
