/*
 * Encodes a YuvField's own planes as a 4:2:2 JPEG through libjpeg's raw-data interface, and
 * decodes such a JPEG back into padded planes. Both functions install OnJpegError, so any libjpeg
 * failure longjmps to their setjmp point, where the codec object is destroyed and an empty vector
 * or false is returned. Both move one block row (DCTSIZE rows per plane) per call.
 */
#include "jpeg422.h"

#include <algorithm>
#include <cstdlib>

namespace bench {

// The cast recovers the jmp_buf because c->err points at mgr, the first member of JpegError.
void OnJpegError(j_common_ptr c) { std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1); }

std::vector<std::uint8_t> EncodeJpeg422(const brantel::tool::YuvField& f, int quality, bool optimize) {
  jpeg_compress_struct c;
  JpegError err;
  c.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnJpegError;
  // jpeg_mem_dest allocates out with malloc, so the error path frees whatever it had reached.
  unsigned char* out = nullptr;
  unsigned long size = 0;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&c);
    std::free(out);
    return {};
  }
  jpeg_create_compress(&c);
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = f.width;
  c.image_height = f.height;
  c.input_components = 3;
  c.in_color_space = JCS_YCbCr;
  jpeg_set_defaults(&c);
  jpeg_set_colorspace(&c, JCS_YCbCr);
  jpeg_set_quality(&c, quality, TRUE);
  c.optimize_coding = optimize ? TRUE : FALSE;
  // Raw-data input with luma sampled 2x1 and both chroma planes 1x1 gives chroma half the width
  // and full height, which matches the field's 4:2:2 planes.
  c.raw_data_in = TRUE;
  c.comp_info[0].h_samp_factor = 2;
  c.comp_info[0].v_samp_factor = 1;
  for (int i = 1; i < 3; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
  jpeg_start_compress(&c, TRUE);
  const int cw = f.chromaWidth();
  while (c.next_scanline < c.image_height) {
    JSAMPROW rows[3][DCTSIZE];
    for (int r = 0; r < DCTSIZE; ++r) {
      // Rows past the picture repeat its last row; for a height of 100, the last block row starts
      // at 96 and rows 100 to 103 reuse row 99.
      const int src = std::min<int>(c.next_scanline + r, f.height - 1);
      // libjpeg's row type is non-const, hence the const_cast.
      rows[0][r] = const_cast<JSAMPROW>(f.y.data() + size_t(src) * f.width);
      rows[1][r] = const_cast<JSAMPROW>(f.u.data() + size_t(src) * cw);
      rows[2][r] = const_cast<JSAMPROW>(f.v.data() + size_t(src) * cw);
    }
    JSAMPARRAY planes[3] = {rows[0], rows[1], rows[2]};
    jpeg_write_raw_data(&c, planes, DCTSIZE);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::vector<std::uint8_t> bytes(out, out + size);
  std::free(out);
  return bytes;
}

JpegPlanes::JpegPlanes(int width, int height) {
  yStride = width + 16;
  cStride = (width + 1) / 2 + 16;
  // Rows round up to whole blocks because the decode loop writes 8 rows at a time; a height of 100
  // gets 104 rows.
  const size_t rows = (height + DCTSIZE - 1) / DCTSIZE * DCTSIZE;
  y.resize(yStride * rows);
  u.resize(cStride * rows);
  v.resize(cStride * rows);
}

bool DecodeJpeg422(const std::vector<std::uint8_t>& jpeg, JpegPlanes& p) {
  jpeg_decompress_struct d;
  JpegError err;
  d.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnJpegError;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&d);
    return false;
  }
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, jpeg.data(), jpeg.size());
  jpeg_read_header(&d, TRUE);
  d.raw_data_out = TRUE;
  d.out_color_space = JCS_YCbCr;
  jpeg_start_decompress(&d);
  while (d.output_scanline < d.output_height) {
    JSAMPROW rows[3][DCTSIZE];
    for (int r = 0; r < DCTSIZE; ++r) {
      // There is no clamp here, so the JPEG must not be larger than the planes were sized for.
      const size_t at = d.output_scanline + r;
      rows[0][r] = p.y.data() + at * p.yStride;
      rows[1][r] = p.u.data() + at * p.cStride;
      rows[2][r] = p.v.data() + at * p.cStride;
    }
    JSAMPARRAY planes[3] = {rows[0], rows[1], rows[2]};
    jpeg_read_raw_data(&d, planes, DCTSIZE);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  return true;
}

}  // namespace bench
