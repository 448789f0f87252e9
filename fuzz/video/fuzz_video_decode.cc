// CPanvex with an FFmpeg-backed type fed arbitrary frames.
//
// Input: byte 0 chooses the type (MPEG-4, H.264, Motion JPEG, WMV9, H.263)
// and the operation; byte 1 the processing (post-processing quality,
// deinterlace, a rescale callback, configuration bytes); then records of a
// 16-bit little-endian length and that many bytes (cut short at the end of
// the input). Each record is one call: a frame with its last bytes as a
// second field, two separate fields, or a run of slices.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "panvex/av_decoders.h"
#include "panvex/panvex.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {

using namespace brantel;

constexpr PanvexType kTypes[] = {TYPE_MPEG4, TYPE_H264, TYPE_MJPEG, TYPE_WM9, TYPE_H263};

int g_scale = 0;
bool Rescale(int* width, int* height) {
  // Sizes from halving to odd and tiny ones.
  switch (g_scale) {
    case 0: *width /= 2; *height /= 2; break;
    case 1: *width = *width / 3 + 1; *height = *height / 3 + 1; break;
    case 2: *width = 1; *height = 1; break;
    default: *width = -*width; break;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The codec library's complaints about damaged input are expected here.
  static const bool quiet = (av_log_set_level(AV_LOG_QUIET), true);
  (void)quiet;
  if (size < 2) return 0;
  const unsigned choice = data[0], processing = data[1];
  data += 2;
  size -= 2;

  CPanvex panvex(kTypes[choice % 5]);
  const unsigned operation = (choice / 5) % 4;
  std::uint32_t width = 0, height = 0;
  WM9_DECODER_EXTRA extra;  // AV_DECODER_EXTRA's layout, then the header
  extra.flags = (processing & 0x07) | ((processing & 0x08) ? 0x10000u : 0u);
  extra.width = &width;
  extra.height = &height;
  panvex.SetParams(false, &extra);
  if (processing & 0x10) {
    g_scale = (processing >> 5) & 3;
    panvex.SetRescaleCallback(&Rescale);
  }

  std::vector<std::uint8_t> out(720 * 576 * 2);
  for (int call = 0; call < 8 && size >= 2; ++call) {
    std::size_t length = data[0] | static_cast<std::size_t>(data[1]) << 8;
    data += 2;
    size -= 2;
    if (length > size) length = size;
    // Each record is its own copy, so reads past it are caught.
    std::vector<std::uint8_t> record(data, data + length);
    data += length;
    size -= length;
    auto* bytes = record.empty() ? nullptr : record.data();
    const unsigned long second = length ? record[0] % (length + 1) : 0;

    if ((processing & 0x80) && call == 0) {
      // The first record as configuration bytes.
      panvex.SetDecoderConfiguration(bytes, static_cast<unsigned>(length));
      continue;
    }
    switch (operation) {
      case 0: {
        unsigned long secondField = second;
        // Capacities from too small to none.
        int outSize = static_cast<int>((record.size() > 1 ? record[1] : 0) * 4096);
        if (outSize > static_cast<int>(out.size()) || outSize == 0) outSize = static_cast<int>(out.size());
        panvex.Decode(bytes, static_cast<long>(length), out.data(), outSize, secondField);
        break;
      }
      case 1: {
        unsigned char* planes[6];
        int sizes[6];
        unsigned long strides[6];
        const std::size_t first = length - second;
        if (panvex.DecodePlanar(bytes, static_cast<long>(first), bytes ? bytes + first : nullptr,
                                static_cast<long>(second), planes, sizes, strides) == 0) {
          // Touch every plane handed out, at its stated size.
          volatile unsigned sum = 0;
          for (int p = 0; p < 6; ++p)
            if (planes[p] && sizes[p] > 0) sum += planes[p][0] + planes[p][sizes[p] - 1];
        }
        break;
      }
      default: {
        // One to four slices cut from the record, as fields or tiles.
        const unsigned count = 1 + (length ? record[0] % 4 : 0);
        VideoSlice slices[4];
        const std::size_t part = length / count;
        for (unsigned i = 0; i < count; ++i) {
          slices[i].position = (i & 1) | (i >> 1) << 8;
          slices[i].data = bytes ? bytes + i * part : nullptr;
          slices[i].size = i + 1 == count ? length - i * part : part;
        }
        if (operation == 2) {
          Ptr<CRCImgAutoBuffer> picture = panvex.DecodeSlicesPlanar(slices, count, count > 2 ? 2 : 0, count > 2 ? 2 : 0);
        } else if (panvex.DecodeSlicesPlanar(slices, count) == 0) {
          volatile unsigned sum = 0;
          for (unsigned i = 0; i < count; ++i)
            if (slices[i].y && slices[i].ySize) sum += slices[i].y[slices[i].ySize - 1] + slices[i].v[slices[i].vSize - 1];
        }
        break;
      }
    }
  }
  return 0;
}
