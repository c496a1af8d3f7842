// The falling snow: particles, appearing and disappearing, landing, wind, brightness.
#include "engine/effects/weather.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/shell/option.h"

namespace {

class WeatherTest : public ::testing::Test {
 protected:
  void SetUp() override { std::srand(7); }
  void TearDown() override { TOption::MainLum = 31; }
  // Active with every particle taking part in each update, the wind calm for a long while.
  static void AllShown(TWeather& w) {
    w.SetState(2);
    w.SetState(1);
    while (w.GetPhase() == 0) w.Update();
    SetWind(w, 0.0f, 0.0f, 0, 30000);
  }
  // Layer 7's wind and target, the gust's frames so far and its length.
  static void SetWind(TWeather& w, float wind7, float target7, int counter, int duration) {
    w.m_fWind[7] = wind7;
    w.m_fWindTarget[7] = target7;
    w.m_wWindCounter = static_cast<uint16_t>(counter);
    w.m_sWindDuration = static_cast<int16_t>(duration);
  }
};

TEST_F(WeatherTest, CreateBoundsAndDealingOrder) {
  TWeather w;
  ASSERT_EQ(w.Create(5), 1);
  EXPECT_EQ(w.Create(0), 0);
  EXPECT_EQ(w.Create(801), 0);
  EXPECT_EQ(w.GetCount(), 5);  // nothing changed
  ASSERT_EQ(w.Create(800), 1);
  ASSERT_EQ(w.Create(200), 1);
  // Layers in turn, layer L taking L + 3 particles: 3, 4, ... 10, then 3, 4, ... again.
  int i = 0, expectLayer = 0, run = 0;
  std::vector<int> runs;
  for (; i < 200; ++i) {
    const TWeatherParticle& p = w.GetParticles()[i];
    ASSERT_EQ(p.layer, expectLayer) << i;
    EXPECT_FLOAT_EQ(p.drift, 0);
    EXPECT_EQ(p.shown, 0);
    EXPECT_GE(p.x, -9.99f);
    EXPECT_LE(p.x, 30.0f);
    EXPECT_GE(p.y, -19.99f);
    EXPECT_LE(p.y, 20.0f);
    if (++run == expectLayer + 3) {
      run = 0;
      expectLayer = (expectLayer + 1) % 8;
    }
  }
  EXPECT_EQ(w.GetPhase(), 0);
  EXPECT_EQ(w.IsActive(), 0);
  EXPECT_FLOAT_EQ(w.GetFallSpeed(), 1.0f);
  EXPECT_GE(w.GetWindDuration(), 10);
  EXPECT_LT(w.GetWindDuration(), 310);
  for (int l = 0; l < 8; ++l) EXPECT_EQ(w.GetLayerColor(l), 0x010101u * (212 + 4 * l)) << l;
  // The quads: s = 0.1 + 0.01 x layer.
  const plat::raster::LitVertex* q = w.GetQuad(7);
  EXPECT_FLOAT_EQ(q[1].x, 0.17f);
  EXPECT_FLOAT_EQ(q[2].x, 0.1f);
  EXPECT_FLOAT_EQ(q[2].z, 0.17f);
  EXPECT_FLOAT_EQ(q[3].z, 0.17f);
}

TEST_F(WeatherTest, AppearsOneByOneAndDisappearsDownToTheFirst) {
  TWeather w;
  ASSERT_EQ(w.Create(6), 1);
  w.SetState(1);
  ASSERT_EQ(w.IsActive(), 1);
  for (int k = 1; k <= 5; ++k) {
    w.Update();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(w.GetParticles()[i].shown, i >= 1 && i <= k) << "update " << k << " particle " << i;
  }
  EXPECT_EQ(w.GetPhase(), 0);
  w.Update();  // the appear index reaches the count: all shown, particle 0 too
  EXPECT_EQ(w.GetPhase(), 1);
  w.SetState(1);  // active: nothing changes
  EXPECT_EQ(w.GetPhase(), 1);

  w.SetState(0);
  EXPECT_EQ(w.GetPhase(), 2);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(w.GetParticles()[i].shown, 1);
  for (int k = 5; k >= 1; --k) {
    w.Update();
    EXPECT_EQ(w.GetParticles()[k].shown, 0) << k;
    EXPECT_EQ(w.GetParticles()[0].shown, 1);
    EXPECT_EQ(w.IsActive(), 1);
  }
  w.Update();
  EXPECT_EQ(w.IsActive(), 0);
  EXPECT_EQ(w.GetParticles()[0].shown, 1);
  w.SetState(0);  // inactive: nothing changes
  EXPECT_EQ(w.GetPhase(), 2);

  w.SetState(1);
  w.SetState(2);
  EXPECT_EQ(w.IsActive(), 0);
  const float y = w.GetParticles()[3].y;
  w.Update();
  EXPECT_FLOAT_EQ(w.GetParticles()[3].y, y);
}

TEST_F(WeatherTest, LandingPerLayer) {
  TWeather w;
  ASSERT_EQ(w.Create(1), 1);
  AllShown(w);
  TWeatherParticle& p = w.GetParticles()[0];
  // Each layer lands below 8 - layer, layer 7 below -1; a particle lands once the fall (at
  // least (layer + 1) x 0.1 - 0.05) takes it under, and starts again at the top.
  for (int layer = 0; layer < 8; ++layer) {
    SCOPED_TRACE(layer);
    const float floor = layer < 7 ? float(8 - layer) : -1.0f;
    p.layer = static_cast<uint16_t>(layer);
    p.x = 10;
    p.drift = 0.5f;
    p.y = floor + 0.01f;
    w.Update();
    EXPECT_FLOAT_EQ(p.y, 30.0f);
    EXPECT_FLOAT_EQ(p.drift, 0.0f);
    EXPECT_FLOAT_EQ(w.GetFallSpeed(), 1.0f);
    p.y = floor + 1.0f;  // more than one fall above it
    w.Update();
    EXPECT_LT(p.y, floor + 1.0f);
    EXPECT_GT(p.y, floor);
  }
  // Layer 3 at 4.9 starts again; layer 7 keeps falling until below -1.
  p.layer = 3;
  p.y = 4.9f;
  w.Update();
  EXPECT_FLOAT_EQ(p.y, 30.0f);
  p.layer = 7;
  p.y = 4.9f;
  w.Update();
  EXPECT_LT(p.y, 4.9f);
  EXPECT_GT(p.y, 3.0f);
}

TEST_F(WeatherTest, ParticlesWrapAtTheSides) {
  TWeather w;
  ASSERT_EQ(w.Create(1), 1);
  AllShown(w);
  TWeatherParticle& p = w.GetParticles()[0];
  p.layer = 0;
  p.y = 20;
  p.x = 29;
  p.drift = 1.5f;  // beyond 30: in again at -10
  w.Update();
  EXPECT_NEAR(p.x + p.drift, -10.0f, 0.02f);
  p.drift = -39.5f;  // below -10: in again at 30
  w.Update();
  EXPECT_NEAR(p.x + p.drift, 30.0f, 0.02f);
}

TEST_F(WeatherTest, WindDurationIsSigned) {
  TWeather w;
  ASSERT_EQ(w.Create(1), 1);
  w.SetState(1);
  // A wind 0.35 below its new target adds 174 frames.
  SetWind(w, 0.0f, 0.0f, 100, 10);
  w.Update();
  EXPECT_EQ(w.GetWindCounter(), 0);
  EXPECT_GE(w.GetWindDuration(), 174);
  EXPECT_LT(w.GetWindDuration(), 174 + 500);
  for (int l = 0; l < 8; ++l) EXPECT_FLOAT_EQ(w.GetWindTarget(l), 0.05f * l);
  // A wind far above its target gives a negative duration: the next update draws a new wind
  // at once rather than holding this one for tens of thousands of frames.
  SetWind(w, 2.0f, 2.0f, 100, 10);
  w.Update();
  EXPECT_LT(w.GetWindDuration(), 0);
  EXPECT_EQ(w.GetWindCounter(), 0);
  w.Update();
  EXPECT_EQ(w.GetWindCounter(), 0);
}

TEST_F(WeatherTest, WindMovesTowardItsTarget) {
  TWeather w;
  ASSERT_EQ(w.Create(1), 1);
  w.SetState(1);
  SetWind(w, 0.0f, 0.0f, 100, 10);
  w.Update();  // targets 0.05 x layer
  const float before = w.GetWind(7);
  w.Update();
  EXPECT_NEAR(w.GetWind(7) - before, 0.002f, 1e-6);
  EXPECT_FLOAT_EQ(w.GetWind(0), 0.0f);
}

TEST_F(WeatherTest, BrightnessFollowsTheLevelAndMainLight) {
  TWeather w;
  const struct {
    int mainLum, level;
  } cases[] = {{31, 31}, {31, 0}, {10, 16}, {28, 20}, {0, 31}};
  for (const auto& c : cases) {
    TOption::MainLum = c.mainLum;
    w.SetBrightness(c.level);
    const int k = std::min(c.mainLum + 3, 31);
    for (int l = 0; l < 8; ++l) {
      const uint32_t g = uint32_t(((212 + 4 * l) * c.level / 31) * k / 31) & 0xFF;
      EXPECT_EQ(w.GetLayerColor(l), g * 0x010101u) << c.mainLum << " " << c.level << " " << l;
      EXPECT_EQ(w.GetQuad(l)[3].color, g * 0x010101u);
    }
  }
  TOption::MainLum = 31;
  w.SetBrightness(31);
  EXPECT_EQ(w.GetLayerColor(0), 0xD4D4D4u);
  w.SetBrightness(32);  // 32 and above change nothing
  EXPECT_EQ(w.GetLayerColor(0), 0xD4D4D4u);
}

}  // namespace
