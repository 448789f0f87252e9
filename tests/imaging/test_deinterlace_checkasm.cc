// The deinterlace kernel tables (one per instruction set this processor has)
// against the plain references, bit for bit. The fields are made close to
// each other so that the motion thresholds are crossed both ways.
#include <gtest/gtest.h>

#include "checkasm.h"
#include "deinterlace/deinterlace_kernels.h"

namespace brantel::vidora {
namespace {

class DeinterlaceCheckasm : public ::testing::TestWithParam<KernelIsa> {
 protected:
  const DeinterlaceKernels& kernels_ = DeinterlaceKernelsFor(GetParam());
  checkasm::Rng rng_;
};

TEST_P(DeinterlaceCheckasm, AverageRow) {
  for (int n : checkasm::EdgeWidths()) {
    SCOPED_TRACE("bytes " + std::to_string(n));
    checkasm::Buffer a(n, 1), b(n, 3), want(n), got(n, 2);
    rng_.Fill(a.span()), rng_.Fill(b.span());
    AverageRow_C(a.data(), b.data(), want.data(), n);
    kernels_.average(a.data(), b.data(), got.data(), n);
    ASSERT_TRUE(checkasm::SameBytes(want, got));
    ASSERT_TRUE(got.CheckGuards());
  }
}

TEST_P(DeinterlaceCheckasm, DeinterlaceRow) {
  std::vector<int> lengths = checkasm::EdgeWidths();
  for (int i = 0; i < 16; ++i) lengths.push_back(rng_.Int(0, 1500));
  for (int n : lengths) {
    SCOPED_TRACE("bytes " + std::to_string(n));
    // Spreads around the thresholds (9 and 17 on the absolute difference).
    for (int spread : {8, 12, 20, 255}) {
      checkasm::Buffer base(n);
      rng_.Fill(base.span());
      std::vector<checkasm::Buffer> rows;
      for (int r = 0; r < 6; ++r) {
        rows.emplace_back(n, static_cast<std::size_t>(rng_.Int(0, 3)));
        rng_.FillNear(rows.back().span(), base.span(), spread);
      }
      // Aligned destinations take the streaming stores, others not.
      checkasm::Buffer want(n), got(n, static_cast<std::size_t>(rng_.Int(0, 1)) * 8);
      DeinterlaceRow_C(rows[0].data(), rows[1].data(), rows[2].data(), rows[3].data(), rows[4].data(),
                       rows[5].data(), want.data(), n);
      kernels_.deinterlace(rows[0].data(), rows[1].data(), rows[2].data(), rows[3].data(), rows[4].data(),
                           rows[5].data(), got.data(), n);
      ASSERT_TRUE(checkasm::SameBytes(want, got)) << "spread " << spread;
      ASSERT_TRUE(got.CheckGuards());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Isa, DeinterlaceCheckasm, ::testing::ValuesIn(checkasm::SupportedIsas()),
                         checkasm::IsaName);

}  // namespace
}  // namespace brantel::vidora
