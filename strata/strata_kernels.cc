/*
 * Builds the 65536 / w table and picks the kernel table for the process. StrataKernelsFor starts
 * from the plain set and takes SSE2 at kSse2 or above. Kernels caches that choice in a
 * function-local static. A namespace-scope reference calls Kernels during static initialisation,
 * so the choice is made when the library loads.
 */
#include "strata_kernels.h"

namespace brantel::zephane {

namespace {

// For example, 3 gives 21845 and 112 gives 585. Entry 1 would be 65536, which does not fit 16
// bits.
constexpr std::uint16_t Reciprocal(int w) { return w == 0 ? 0 : w == 1 ? 65535 : static_cast<std::uint16_t>(65536 / w); }

}  // namespace

const std::uint16_t kReciprocals[113] = {
#define R(i) Reciprocal(i)
    R(0),   R(1),   R(2),   R(3),   R(4),   R(5),   R(6),   R(7),   R(8),   R(9),   R(10),  R(11),  R(12),
    R(13),  R(14),  R(15),  R(16),  R(17),  R(18),  R(19),  R(20),  R(21),  R(22),  R(23),  R(24),  R(25),
    R(26),  R(27),  R(28),  R(29),  R(30),  R(31),  R(32),  R(33),  R(34),  R(35),  R(36),  R(37),  R(38),
    R(39),  R(40),  R(41),  R(42),  R(43),  R(44),  R(45),  R(46),  R(47),  R(48),  R(49),  R(50),  R(51),
    R(52),  R(53),  R(54),  R(55),  R(56),  R(57),  R(58),  R(59),  R(60),  R(61),  R(62),  R(63),  R(64),
    R(65),  R(66),  R(67),  R(68),  R(69),  R(70),  R(71),  R(72),  R(73),  R(74),  R(75),  R(76),  R(77),
    R(78),  R(79),  R(80),  R(81),  R(82),  R(83),  R(84),  R(85),  R(86),  R(87),  R(88),  R(89),  R(90),
    R(91),  R(92),  R(93),  R(94),  R(95),  R(96),  R(97),  R(98),  R(99),  R(100), R(101), R(102), R(103),
    R(104), R(105), R(106), R(107), R(108), R(109), R(110), R(111), R(112),
#undef R
};

const StrataKernels& StrataKernelsFor(brantel::KernelIsa isa) {
  const StrataKernels* k = &PlainKernels();
  if (isa >= brantel::KernelIsa::kSse2) k = &Sse2Kernels();
  return *k;
}

const StrataKernels& Kernels() {
  // Initialised once, thread-safely, on the first call; later calls return this table whatever
  // ProcessKernelIsa would say then.
  static const StrataKernels& chosen = StrataKernelsFor(brantel::ProcessKernelIsa());
  return chosen;
}

namespace {
// Chosen while the library loads rather than at the first frame.
[[maybe_unused]] const StrataKernels& g_loaded = Kernels();
}  // namespace

}  // namespace brantel::zephane
