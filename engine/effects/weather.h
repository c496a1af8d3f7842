// The falling snow: a few hundred small grey quads drifting down over the finished frame, pushed
// sideways by the view's scrolling and by gusts of wind, drawn with the effects' device inside
// their scene. One global object; the start-up makes its particles.
//
// Particles live in the effects' world space: drawn at (x + drift, 20, y), x from -10 to 30, y
// from about -10 to 30, seen by the view that looks along the y axis.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/raster.h"

struct TWeatherParticle {
  float x, y;
  float drift;  // added to x when drawn
  uint16_t layer;
  uint8_t shown;
  uint8_t spare;
};
static_assert(sizeof(TWeatherParticle) == 16);

class TWeather {
 public:
  static constexpr int kLayers = 8;

  TWeather();

  // 1 to the screen width (800) particles, else 0 and nothing changes. Each gets x = (3000 -
  // rand() % 4000) * 0.01 and y = (2000 - rand() % 4000) * 0.01, drift 0, and a layer dealt in
  // turn (layer L takes L + 3 consecutive particles, then layer 0 again). Wind, targets, layer
  // colours, wind duration (Random(300) + 10), counter, fall speed, phase and appear index start
  // again; the active flag stays.
  int Create(int count);
  // 1 while inactive: appearing, all hidden, active. 0 while active: disappearing, all shown.
  // 2: inactive at once. Anything else changes nothing.
  void SetState(int n);
  // Below 32: with k = min(MainLum + 3, 31), each layer's grey becomes ((base x level / 31) x k /
  // 31) & 0xFF in all three channels of its colour and quad.
  void SetBrightness(int level);
  // One drawn frame of play: falling, drift with the map's horizontal scroll, wind, landing,
  // and one particle more (or less) while appearing (disappearing). Nothing while inactive.
  void Update();
  // Draws every shown particle (every particle once all have appeared) through the effects'
  // device; a failing draw ends this frame's drawing. Nothing while inactive.
  void Render();

  int GetCount() const { return m_wCount; }
  // The particles, which each update moves.
  const TWeatherParticle* GetParticles() const { return m_pParticles.get(); }
  TWeatherParticle* GetParticles() { return m_pParticles.get(); }
  int GetPhase() const { return m_bPhase; }
  int IsActive() const { return m_bActive; }
  uint32_t GetLayerColor(int layer) const { return m_dwLayerColor[layer]; }
  const plat::raster::LitVertex* GetQuad(int layer) const { return m_Quads[layer]; }
  float GetFallSpeed() const { return m_fFallSpeed; }
  int GetWindDuration() const { return m_sWindDuration; }
  int GetWindCounter() const { return m_wWindCounter; }
  float GetWind(int layer) const { return m_fWind[layer]; }
  float GetWindTarget(int layer) const { return m_fWindTarget[layer]; }

  // The wind, which each update moves: each layer's push and the push it moves toward, the
  // frames of the current gust so far and its length. Signed: a wind that overshot its target
  // gives a negative length, which ends at once instead of holding the wind for some 65,000
  // frames.
  float m_fWind[kLayers] = {}, m_fWindTarget[kLayers] = {};
  uint16_t m_wWindCounter = 0;
  int16_t m_sWindDuration = 0;

 private:
  void SetLayerColor(int layer, uint32_t rgb);

  uint16_t m_wCount = 0;
  std::unique_ptr<TWeatherParticle[]> m_pParticles;
  uint8_t m_bPhase = 0;  // 0 appearing, 1 all shown, 2 disappearing
  int32_t m_bActive = 0;
  plat::raster::LitVertex m_Quads[kLayers][4];
  uint8_t m_bWindState = 0;  // 0 calm, 1 toward +x, 2 toward -x
  float m_fFallSpeed = 1.0f;
  uint16_t m_wAppear = 0;
  uint32_t m_dwLayerColor[kLayers] = {};
};

extern TWeather gc_Weather;
