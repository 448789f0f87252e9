/*
 * Presents a YuvField to the wavelet encoder and runs one encode. The strides equal the plane
 * widths because YuvField packs rows without padding: width 720 gives luma stride 720 and chroma
 * stride 360.
 */
#include "wavelet_field.h"

namespace brantel::tool {

brantel::ondrel::EncoderField EncoderFieldOf(const YuvField& field) {
  brantel::ondrel::EncoderField f;
  f.width = field.width;
  f.height = field.height;
  f.y = field.y.data();
  f.yStride = field.width;
  f.u = field.u.data();
  f.uStride = field.chromaWidth();
  f.v = field.v.data();
  f.vStride = field.chromaWidth();
  return f;
}

bool EncodeWaveletField(const YuvField& field, const brantel::ondrel::EncoderSettings& settings,
                        brantel::ondrel::EncodedImage* out, std::string* error) {
  brantel::ondrel::Encoder encoder;
  // A fresh Encoder per call, whose message is copied into *error before it goes away.
  if (!encoder.Encode(EncoderFieldOf(field), settings, out)) {
    *error = encoder.error();
    return false;
  }
  return true;
}

}  // namespace brantel::tool
