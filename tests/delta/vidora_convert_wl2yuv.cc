// DLL_ConvertWL2YUV of the Vidora library binds libquillet.so on its first
// call and gives the same picture as Quillet's ConvertWL2YUV.
#include <gtest/gtest.h>

#include <vector>

#include "moving_pictures.h"
#include "quillet/wavelet_utils.h"
#include "vidora/convert_wl2yuv.h"

namespace {

// Frame 7 is decoded at width 360 through the Vidora entry and directly; the buffers start with
// different fills, so equality over 360 x 288 x 2 bytes shows both wrote those bytes alike.
TEST(DllConvertWL2YUV, ForwardsToQuillet) {
  auto image = brantel::quillet::testing::MakeMovingFrame(7).wavelet;
  std::vector<uint8_t> viaVidora(720 * 288 * 2, 1), direct(720 * 288 * 2, 2);
  std::uint16_t w1 = 360, h1 = 288;
  unsigned short w2 = 360, h2 = 288;
  ASSERT_EQ(DLL_ConvertWL2YUV(image.data(), static_cast<std::uint32_t>(image.size()), 720, 288, viaVidora.data(), w1,
                              h1, false),
            viaVidora.data());
  ASSERT_EQ(ConvertWL2YUV(image.data(), image.size(), 720, 288, direct.data(), w2, h2, false), direct.data());
  EXPECT_EQ(w1, 360);
  EXPECT_EQ(h1, 288);
  viaVidora.resize(360 * 288 * 2);
  direct.resize(360 * 288 * 2);
  EXPECT_EQ(viaVidora, direct);
  std::vector<uint8_t> junk(100, 9);
  // A 100-byte junk stream yields null through the Vidora entry as well.
  EXPECT_EQ(DLL_ConvertWL2YUV(junk.data(), 100, 720, 288, viaVidora.data(), w1, h1, false), nullptr);
}

}  // namespace
