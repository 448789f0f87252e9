#include "decoder_factory.h"

#include <cstddef>
#include <iterator>

#include "panvex/av_decoders.h"
#include "panvex/fake_decoder.h"
#include "panvex/galdric_new_decoder.h"
#include "panvex/galdric_old_decoder.h"
#include "panvex/jpeg2000_decoder.h"
#include "panvex/wavelet_decoder.h"

namespace brantel {

namespace {

template <class Decoder>
IVideoDecoder* Create() {
  return new Decoder();
}

using Factory = IVideoDecoder* (*)();

// One entry per stream type, indexed by its value. A null entry creates no
// decoder: the FFmpeg-backed and Q9 decoders are not part of the library
// yet, so SetType leaves a CPanvex without a decoder for those
// types until their classes land. Adding one is replacing its nullptr by
// &Create<ClassName> (and including its header).
constexpr Factory kFactories[] = {
    /* TYPE_FAKE        */ &Create<CFakeDecoder>,
    /* TYPE_WAVELET     */ &Create<CWaveletDecoder>,
    /* TYPE_GALDRIC_OLD */ &Create<CGaldricOldDecoder>,
    /* TYPE_GALDRIC_NEW */ &Create<CGaldricNewDecoder>,
    /* TYPE_MPEG4       */ &Create<CMpeg4AVDecoder>,
    /* TYPE_H264        */ &Create<CH264AVDecoder>,
    /* TYPE_MJPEG       */ &Create<CMJPEGAVDecoder>,
    /* TYPE_WM9         */ &Create<CWM9AVDecoder>,
    /* TYPE_JPEG2000    */ &Create<CJpeg2000Decoder>,
    /* TYPE_H263        */ &Create<CH263AVDecoder>,
    /* TYPE_Q9_MPEG4    */ nullptr,  // CQ9mpeg4Decoder
};
static_assert(std::size(kFactories) == TYPE_Q9_MPEG4 + 1, "one entry per stream type");

}  // namespace

IVideoDecoder* CreateVideoDecoder(PanvexType type) {
  if (type < 0 || static_cast<std::size_t>(type) >= std::size(kFactories)) return nullptr;
  const Factory factory = kFactories[type];
  return factory ? factory() : nullptr;
}

}  // namespace brantel
