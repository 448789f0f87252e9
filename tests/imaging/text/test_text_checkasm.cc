// The zone rows of every instruction set against the plain references, bit
// for bit.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "checkasm.h"
#include "text/zone_rows.h"
#include "vidora/font.h"

namespace brantel::vidora {
namespace {

// Zone entries as text renders them: mostly transparent, white, black, and
// now and then any other value.
std::vector<std::uint16_t> ZoneEntries(checkasm::Rng& rng, int n) {
  std::vector<std::uint16_t> z(n + 1);
  for (auto& e : z) {
    const int r = rng.Int(0, 9);
    e = r < 5 ? kZoneTransparent : r < 7 ? kZoneWhite : r < 9 ? kZoneBlack : static_cast<std::uint16_t>(rng.Int(1, 0xFFFF));
  }
  return z;
}

TEST(TextCheckasm, ZoneRows) {
  checkasm::Rng rng;
  const ZoneRowKernels& plain = ZoneRowKernelsFor(KernelIsa::kPlain);
  for (KernelIsa isa : checkasm::SimdIsas()) {
    SCOPED_TRACE(KernelIsaName(isa));
    const ZoneRowKernels& k = ZoneRowKernelsFor(isa);
    for (int n : checkasm::EdgeWidths()) {
      const auto zone = ZoneEntries(rng, n);
      const int offset = rng.Int(0, 3);
      checkasm::Buffer a(2 * n, 2 * offset), b(2 * n, 2 * offset);
      rng.Fill(a.span());
      std::memcpy(b.data(), a.data(), a.size());
      plain.uyvy(reinterpret_cast<std::uint16_t*>(a.data()), zone.data(), n);
      k.uyvy(reinterpret_cast<std::uint16_t*>(b.data()), zone.data(), n);
      ASSERT_TRUE(checkasm::SameBytes(a, b)) << "uyvy n " << n;
      ASSERT_TRUE(b.CheckGuards());
      checkasm::Buffer c(n, offset), d(n, offset);
      rng.Fill(c.span());
      std::memcpy(d.data(), c.data(), c.size());
      plain.luma(c.data(), zone.data(), n);
      k.luma(d.data(), zone.data(), n);
      ASSERT_TRUE(checkasm::SameBytes(c, d)) << "luma n " << n;
      ASSERT_TRUE(d.CheckGuards());
    }
  }
}

}  // namespace
}  // namespace brantel::vidora
