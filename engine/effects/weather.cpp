/*
 * Simulates falling particles in layers and draws each as a small untextured quad. Create deals
 * out the particles, SetState starts or ends the show, and Update moves them and steps the wind
 * and the phase: 0 while they appear one by one, 1 with all visible, 2 while they vanish. Render
 * needs the device of the effects and uses one shared quad per layer, coloured and moved anew for
 * each particle.
 */
#include "engine/effects/weather.h"

#include <algorithm>
#include <cstdlib>

#include "engine/effects/d3d.h"
#include "engine/display/ddraw.h"
#include "engine/shell/debuglog.h"
#include "engine/shell/option.h"
#include "engine/shell/layers.h"

TWeather gc_Weather;

namespace {

// Grey 212 + 4 x layer in every channel.
uint32_t BaseGrey(int layer) { return 0x010101u * uint32_t(212 + 4 * layer); }

}  // namespace

TWeather::TWeather() {
  for (int layer = 0; layer < kLayers; ++layer) {
    // Higher layers get larger quads: side 0.10 for layer 0, 0.17 for layer 7.
    const float s = 0.1f + 0.01f * layer;
    const float pos[4][3] = {{0, 0, 0}, {s, 0, 0}, {0.1f, 0, s}, {s, 0, s}};
    const float tex[4][2] = {{1, 1}, {0, 1}, {1, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
      plat::raster::LitVertex& v = m_Quads[layer][i];
      v.x = pos[i][0];
      v.y = pos[i][1];
      v.z = pos[i][2];
      v.tu = tex[i][0];
      v.tv = tex[i][1];
    }
    SetLayerColor(layer, BaseGrey(layer));
  }
}

void TWeather::SetLayerColor(int layer, uint32_t rgb) {
  // Stored apart from the vertices because Render overwrites those with its glints.
  m_dwLayerColor[layer] = rgb;
  for (auto& v : m_Quads[layer]) v.color = rgb;
}

// A refused count leaves the existing particles as they are. Nothing shows until SetState(1).
int TWeather::Create(int count) {
  if (count < 1 || count > DirectDraw::GetScreenWidth()) return 0;
  m_pParticles = std::make_unique<TWeatherParticle[]>(size_t(count));
  m_wCount = static_cast<uint16_t>(count);
  int layer = 0, dealt = 0;
  for (int i = 0; i < count; ++i) {
    TWeatherParticle& p = m_pParticles[i];
    // Gives x from -9.99 to 30.00, and y below from -19.99 to 20.00.
    p.x = (3000 - std::rand() % 4000) * 0.01f;
    p.y = (2000 - std::rand() % 4000) * 0.01f;
    p.drift = 0;
    p.layer = static_cast<uint16_t>(layer);
    // Layer 0 gets 3 particles in a row, layer 1 gets 4 and so on, so higher layers are fuller.
    if (++dealt == layer + 3) {
      dealt = 0;
      layer = (layer + 1) % kLayers;
    }
  }
  for (int l = 0; l < kLayers; ++l) {
    m_fWind[l] = m_fWindTarget[l] = 0;
    SetLayerColor(l, BaseGrey(l));
  }
  m_sWindDuration = static_cast<int16_t>(Random(300) + 10);
  m_wWindCounter = 0;
  m_fFallSpeed = 1.0f;
  m_bPhase = 0;
  m_wAppear = 0;
  return 1;
}

void TWeather::SetState(int n) {
  // Ignored while still active, so a fade-out cannot be turned round; it has to finish first, or
  // be cut short with 2.
  if (n == 1 && !m_bActive) {
    m_bPhase = 0;
    m_wAppear = 0;
    m_bActive = 1;
    for (int i = 0; i < m_wCount; ++i) m_pParticles[i].shown = 0;
  } else if (n == 0 && m_bActive) {
    m_bPhase = 2;
    // One past the last index, which is fine because Update decrements before it uses it.
    m_wAppear = m_wCount;
    for (int i = 0; i < m_wCount; ++i) m_pParticles[i].shown = 1;
  } else if (n == 2) {
    m_bActive = 0;
  }
}

void TWeather::SetBrightness(int level) {
  if (level >= 32) return;
  const int k = std::min(TOption::MainLum + 3, 31);
  for (int l = 0; l < kLayers; ++l) {
    const int base = static_cast<int>(BaseGrey(l) & 0xFF);
    // Level 16 and MainLum 20 on layer 7: 240 * 16 / 31 = 123, then 123 * 23 / 31 = 91.
    const uint32_t g = static_cast<uint32_t>((base * level / 31) * k / 31) & 0xFF;
    SetLayerColor(l, g | g << 8 | g << 16);
  }
}

void TWeather::Update() {
  if (!m_bActive) return;
  const int dx = g_GameLayers.scene.scrollX();
  for (int i = 0; i < m_wCount; ++i) {
    TWeatherParticle& p = m_pParticles[i];
    // In phase 1 the shown flags no longer count.
    if (!p.shown && m_bPhase != 1) continue;
    const int layer = p.layer;
    p.drift += dx * 0.05f;
    if (p.y > 30.0f) p.y = -10.0f;
    p.y -= (layer + 1) * m_fFallSpeed * 0.1f - Random(2) * 0.05f;
    if (m_bWindState == 1) p.drift += Random(10) * 0.001f + m_fWind[layer];
    else if (m_bWindState == 2) p.drift -= Random(10) * 0.001f + m_fWind[layer];
    // Out at one side, in at the other.
    if (p.x + p.drift > 30.0f) p.drift = -10.0f - p.x;
    else if (p.x + p.drift < -10.0f) p.drift = 30.0f - p.x;
    // Nearer layers land lower on the screen.
    const bool landed = layer < 7 ? p.y < float(8 - layer) : p.y < -1.0f;
    if (landed) {
      p.y = 30.0f;
      p.drift = 0;
      // The speed is shared, so the first landing ends the half speed of wind state 2 for all
      // particles.
      m_fFallSpeed = 1.0f;
    }
  }

  ++m_wWindCounter;
  for (int l = 0; l < kLayers; ++l) {
    if (m_fWind[l] < m_fWindTarget[l]) m_fWind[l] += 0.002f;
    else if (m_fWind[l] > m_fWindTarget[l]) m_fWind[l] -= 0.002f;
  }
  if (int(m_wWindCounter) > int(m_sWindDuration)) {
    const int r = Random(10);
    if (r == 9) {
      m_bWindState = 1;
    } else if (r >= 6) {
      m_bWindState = 2;
      m_fFallSpeed = 0.5f;
    } else {
      m_bWindState = 0;
    }
    for (int l = 0; l < kLayers; ++l) m_fWindTarget[l] = 0.05f * l;
    // Adds the time the wind needs to reach its target at 0.002 a frame: from 0 to 0.35 that is
    // about 175 frames, and t is negative, so subtracting it lengthens the duration.
    const int t = static_cast<int>((m_fWindTarget[7] - m_fWind[7]) * -499.99997f);
    m_sWindDuration = static_cast<int16_t>(Random(500) - t);
    m_wWindCounter = 0;
  }

  if (m_bPhase == 0) {
    if (++m_wAppear >= m_wCount) m_bPhase = 1;
    else m_pParticles[m_wAppear].shown = 1;
  } else if (m_bPhase == 2) {
    if (m_wAppear > 0) --m_wAppear;
    if (m_wAppear == 0) m_bActive = 0;
    else m_pParticles[m_wAppear].shown = 0;
  }
}

void TWeather::Render() {
  if (!m_bActive || !m_pParticles) return;
  plat::raster::Device* d = D3D_GetDevice();
  if (!d) return;
  d->SetTexture(nullptr);
  for (int i = 0; i < m_wCount; ++i) {
    const TWeatherParticle& p = m_pParticles[i];
    if (!p.shown && m_bPhase != 1) continue;
    plat::raster::LitVertex* quad = m_Quads[p.layer];
    // Now and then a particle glints a little darker.
    uint32_t colour = m_dwLayerColor[p.layer];
    if (Random(10) == 9) {
      // Layer 0 glints at 206 instead of 212.
      const uint32_t g = (BaseGrey(p.layer) - 6) & 0xFF;
      colour = g | g << 8 | g << 16;
    }
    // Written for every particle, as the quad is shared and would still carry the last one's
    // glint.
    for (int v = 0; v < 4; ++v) quad[v].color = colour;
    // The particle's height p.y becomes the world's z; the world's y is fixed at 20.
    d->SetTransform(plat::raster::TransformKind::World, plat::raster::TranslationMatrix(p.x + p.drift, 20, p.y));
    if (!d->DrawTriangleStrip(quad, 4)) return;
  }
}
