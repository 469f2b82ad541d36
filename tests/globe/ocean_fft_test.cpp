// The ocean's two wave paths give the same layers: the init and butterfly passes on the graphics
// card and the CPU's amplitudes with FFTW's transform, on a small 16 x 16 grid, read back after
// one frame and compared at the wave time the passes were given.
#include <gtest/gtest.h>
#include <osg/Camera>
#include <osg/Image>
#include <osgViewer/Viewer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "globe/ocean.h"
#include "tests/globe/gl_test_view.h"

namespace {

TEST(OceanWavePaths, CpuLayersEqualTheGraphicsCardPassesOnASmallGrid) {
  SmallGlView view;
  if (!view.open(64)) GTEST_SKIP() << view.missing;
  {
    osg::ref_ptr<TLV::Ocean> ocean = new TLV::Ocean;
    ocean->params.fftSize = 16;
    ocean->params.passCount = 4;
    std::vector<osg::ref_ptr<osg::Texture2D>> layers;
    osg::ref_ptr<osg::Texture3D> table;
    ocean->setupFft(layers, table, nullptr);
    ASSERT_EQ(layers.size(), 5u);
    ASSERT_FALSE(ocean->wavesOnCpu()) << "without a surface the passes run";
    // The slope-variance group, the init pass and 2 x 4 transform passes.
    ASSERT_EQ(ocean->getNumChildren(), 1u + 1u + 8u);
    osg::Camera* last = ocean->getChild(ocean->getNumChildren() - 1)->asCamera();
    ASSERT_NE(last, nullptr);
    osg::ref_ptr<TextureReadBack> read = new TextureReadBack(GL_FLOAT);
    read->textures = layers;
    last->setFinalDrawCallback(read.get());

    osgViewer::Viewer* viewer = view.viewer.get();
    viewer->setSceneData(ocean.get());
    viewer->frame();
    ASSERT_EQ(read->images.size(), 5u);

    float t = 0;
    ocean->timeUniform->get(t);
    EXPECT_GT(t, 0.0f) << "the idle wave clock has advanced";
    ocean->updateCpuWaves(t);
    const int n = ocean->cpuTransform->size();
    ASSERT_EQ(n, 16);
    for (int l = 0; l < 5; ++l) {
      const osg::Image* gpu = read->images[l].get();
      ASSERT_EQ(gpu->s(), n);
      ASSERT_EQ(gpu->t(), n);
      const float* g = reinterpret_cast<const float*>(gpu->data());
      const float* c = ocean->cpuTransform->layer(l);
      float largest = 0, worst = 0;
      for (int i = 0; i < n * n * 4; ++i) {
        largest = std::max(largest, std::fabs(c[i]));
        worst = std::max(worst, std::fabs(c[i] - g[i]));
      }
      std::printf("layer %d: largest %g, largest difference %g\n", l, largest, worst);
      EXPECT_GT(largest, 0.0f) << "layer " << l << " holds waves";
      EXPECT_LE(worst, 1e-4f * largest) << "layer " << l;
    }
    // Switched to the CPU path, the surface's textures hold what the CPU computed for the frame's
    // wave time, with the mipmaps the surface samples (level 1: the mean of 2 x 2 texels).
    ocean->setWavesOnCpu(true);
    ASSERT_TRUE(ocean->wavesOnCpu());
    read->textures = ocean->cpuWaveLayers;
    read->images.clear();
    viewer->getCamera()->setFinalDrawCallback(read.get());
    viewer->frame();
    viewer->getCamera()->setFinalDrawCallback(nullptr);
    ASSERT_EQ(read->images.size(), 5u);
    float later = 0;
    ocean->timeUniform->get(later);
    EXPECT_GT(later, t);
    for (int l = 0; l < 5; ++l) {
      const osg::Image* up = read->images[l].get();
      ASSERT_EQ(up->s(), n);
      ASSERT_TRUE(up->isMipmap());
      const float* g = reinterpret_cast<const float*>(up->data());
      const float* half = reinterpret_cast<const float*>(up->getMipmapData(1));
      const float* c = ocean->cpuTransform->layer(l);
      int wrong = 0, wrongMip = 0;
      for (int i = 0; i < n * n * 4; ++i) wrong += g[i] != c[i];
      for (int y = 0; y < n / 2; ++y)
        for (int x = 0; x < n / 2; ++x)
          for (int k = 0; k < 4; ++k) {
            auto at = [&](int xx, int yy) { return c[(yy * n + xx) * 4 + k]; };
            const float mean =
                (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1)) / 4;
            wrongMip += std::fabs(half[(y * n / 2 + x) * 4 + k] - mean) > 1e-5f;
          }
      EXPECT_EQ(wrong, 0) << "layer " << l;
      EXPECT_EQ(wrongMip, 0) << "layer " << l;
    }
    // A later time moves the waves.
    std::vector<float> before(ocean->cpuTransform->layer(0), ocean->cpuTransform->layer(0) + n * n * 4);
    ocean->updateCpuWaves(t + 1.0f);
    int moved = 0;
    for (int i = 0; i < n * n * 4; ++i) moved += before[i] != ocean->cpuTransform->layer(0)[i];
    EXPECT_GT(moved, n * n);
    last->setFinalDrawCallback(nullptr);
  }
}

}  // namespace
