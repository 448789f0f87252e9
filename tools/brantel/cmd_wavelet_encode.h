// brantel wavelet encode: makes a wavelet image from a picture file. The
// `wavelet` command (cmd_wavelet.cc) hands its "encode" subcommand here; the
// demo shares the encode-and-measure step.
#pragma once

#include "picture_io.h"
#include "wavelet_field.h"

namespace brantel::tool {

// `wavelet encode INPUT -o OUT.wl [...]`; argv[0] is "encode".
int WaveletEncode(int argc, char** argv);

// PSNR in dB of a decoded field (packed U Y0 V Y1, rows of 2 * width bytes)
// against the original: of luma alone and of all Y, U and V samples.
struct FieldPsnr {
  double luma = 0;
  double all = 0;
};
FieldPsnr MeasurePsnr(const YuvField& original, const uint8_t* uyvy);

}  // namespace brantel::tool
