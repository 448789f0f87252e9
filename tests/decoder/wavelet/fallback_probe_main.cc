// wavelet_fallback_probe: decodes through CPanvex with each wavelet-family
// type, using whichever wavelet libraries the loader finds (the tests run it
// against copies of the libraries in folders that lack some of them), then
// prints one line:
//   wavelet=RC planar=RC old_first=B old=RC new_first=B new=RC loaded=NAMES
// RC is each decode's result, B whether FirstTime() held after SetParams,
// and NAMES the wavelet libraries in the process afterwards. The probe links
// none of them itself.
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "panvex/panvex.h"
#include "panvex/not_planar_decoder.h"
#include "strata_test_support.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

int DecodeFrames(brantel::CPanvex& panvex, std::vector<Bytes> frames) {
  Bytes out(360 * 288 * 2);
  int rc = 0;
  for (Bytes& frame : frames) {
    int outSize = static_cast<int>(out.size());
    unsigned long second = 0;
    if (panvex.Decode(frame.data(), static_cast<long>(frame.size()), out.data(), outSize, second) != 0) rc = -1;
    else if (outSize != 360 * 288 * 2) rc = -2;
  }
  return rc;
}

std::string LoadedLibraries() {
  std::set<std::string> names;
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    for (const char* name : {"libzephane.so", "libstrata.so", "libvidora.so"})
      if (line.find(std::string("/") + name) != std::string::npos) names.insert(name);
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ",") + n;
  return out.empty() ? "none" : out;
}

}  // namespace

int main() {
  brantel::GALDRIC_DECODER_EXTRA extra{true, 360, 288};
  strata_test::ImageSpec spec;
  spec.targetWidth = 720;
  const Bytes image = strata_test::MakeWaveletImage(strata_test::MovingPattern, 0, spec);

  brantel::CPanvex wavelet(brantel::TYPE_WAVELET);
  wavelet.SetParams(false, &extra);
  const int waveletRc = DecodeFrames(wavelet, {image});
  Bytes planarInput = image;
  unsigned char* planes[6];
  int sizes[6];
  unsigned long strides[6];
  const int planarRc =
      wavelet.DecodePlanar(planarInput.data(), static_cast<long>(planarInput.size()), nullptr, 0, planes, sizes, strides);

  const auto stream = strata_test::MakeStrataStream(strata_test::MovingPattern, 0, 3);
  brantel::CPanvex oldGaldric(brantel::TYPE_GALDRIC_OLD), newGaldric(brantel::TYPE_GALDRIC_NEW);
  oldGaldric.SetParams(false, &extra);
  newGaldric.SetParams(false, &extra);
  const bool oldFirst = oldGaldric.FirstTime(), newFirst = newGaldric.FirstTime();
  const int oldRc = DecodeFrames(oldGaldric, stream);
  const int newRc = DecodeFrames(newGaldric, stream);

  std::printf("wavelet=%d planar=%d old_first=%d old=%d new_first=%d new=%d loaded=%s\n", waveletRc, planarRc,
              oldFirst ? 1 : 0, oldRc, newFirst ? 1 : 0, newRc, LoadedLibraries().c_str());
  return 0;
}
