// JPEGCodec on libjpeg-turbo. Errors of the library leave through longjmp
// back to the call, which then fails; no C++ object with a destructor lives
// between setjmp and the library calls.
#include "quillet/jpeg_codec.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace {

// One mutex shared by every JPEGCodec object, created on first use. Compress and Decompress hold
// it for the whole libjpeg run, so codec work never overlaps within a process.
std::mutex& CodecLock() {
  static std::mutex lock;
  return lock;
}

// pub must stay the first member: OnError casts the jpeg_error_mgr pointer that libjpeg hands back
// to the enclosing ErrorManager to find the jump buffer.
struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

// Replaces libjpeg's default error exit, which would end the process. It jumps back to the setjmp
// in CompressLocked or DecompressLocked, which destroys the codec object and returns false.
[[noreturn]] void OnError(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}
// Warnings and trace messages are dropped, not printed.
void OnMessage(j_common_ptr) {}

// A destination of fixed capacity: running out of room is an error.
struct FixedDestination {
  jpeg_destination_mgr pub;
  size_t capacity;
};
void InitDestination(j_compress_ptr) {}
// Called only when all kMaxStreamBytes of the destination are used. Raising JERR_BUFFER_SIZE turns
// an oversized stream into a failed Compress instead of a write past the buffer.
boolean EmptyOutput(j_compress_ptr cinfo) {
  ERREXIT(cinfo, JERR_BUFFER_SIZE);
  return FALSE;
}
void TermDestination(j_compress_ptr) {}

// Planes of a type-1 picture padded to whole MCUs (16 x 8 pixels), edges
// repeated so the padding costs few bits.
struct RawPlanes {
  int paddedWidth = 0;   // luma samples per row (multiple of 16)
  int paddedHeight = 0;  // rows (multiple of 8)
  std::vector<JSAMPLE> plane[3];
};

// Splits packed Y0 U Y1 V into three planes. Rows past height repeat the last row. Columns past
// width repeat the last sample. Example: 100 x 243 gives padded 112 x 248, with luma rows of 112
// and chroma rows of 56.
void SplitPacked(const unsigned char* p, int width, int height, RawPlanes& r) {
  r.paddedWidth = (width + 15) & ~15;
  r.paddedHeight = (height + 7) & ~7;
  const int cw = r.paddedWidth / 2;
  r.plane[0].resize(static_cast<size_t>(r.paddedWidth) * r.paddedHeight);
  r.plane[1].resize(static_cast<size_t>(cw) * r.paddedHeight);
  r.plane[2].resize(static_cast<size_t>(cw) * r.paddedHeight);
  for (int y = 0; y < r.paddedHeight; ++y) {
    // A row index past the picture is clamped to height - 1, so padding rows are copies of the
    // last real row.
    const unsigned char* row = p + static_cast<size_t>(y < height ? y : height - 1) * width * 2;
    JSAMPLE* y0 = &r.plane[0][static_cast<size_t>(y) * r.paddedWidth];
    JSAMPLE* c1 = &r.plane[1][static_cast<size_t>(y) * cw];
    JSAMPLE* c2 = &r.plane[2][static_cast<size_t>(y) * cw];
    for (int x = 0; x < width / 2; ++x) {
      y0[2 * x] = row[4 * x];
      c1[x] = row[4 * x + 1];
      y0[2 * x + 1] = row[4 * x + 2];
      c2[x] = row[4 * x + 3];
    }
    // Luma padding repeats sample width - 1. Width is even for type 1 (PictureBytes), so width / 2
    // - 1 below is the last real chroma sample.
    for (int x = width; x < r.paddedWidth; ++x) y0[x] = y0[width - 1];
    for (int x = width / 2; x < cw; ++x) {
      c1[x] = c1[width / 2 - 1];
      c2[x] = c2[width / 2 - 1];
    }
  }
}

// Feeds or fetches the planes in groups of 8 rows.
template <typename Step>
void ForEachRowGroup(RawPlanes& r, Step step) {
  const int cw = r.paddedWidth / 2;
  // Eight rows per call is one MCU row here: the vertical sampling factors are all 1, so an MCU is
  // 8 rows high.
  JSAMPROW rows[3][8];
  JSAMPARRAY groups[3] = {rows[0], rows[1], rows[2]};
  for (int y = 0; y < r.paddedHeight; y += 8) {
    for (int i = 0; i < 8; ++i) {
      rows[0][i] = &r.plane[0][static_cast<size_t>(y + i) * r.paddedWidth];
      rows[1][i] = &r.plane[1][static_cast<size_t>(y + i) * cw];
      rows[2][i] = &r.plane[2][static_cast<size_t>(y + i) * cw];
    }
    step(groups);
  }
}

bool CompressLocked(unsigned char* picture, int width, int height, unsigned char* jpeg, int& jpegSize, int type,
                    int quality, RawPlanes& raw) {
  jpeg_compress_struct cinfo;
  ErrorManager err;
  FixedDestination dest;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = OnError;
  err.pub.output_message = OnMessage;
  // setjmp returns nonzero only after OnError's longjmp. Everything needed for cleanup is set
  // before this point.
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  dest.pub.next_output_byte = jpeg;
  // The jpeg buffer must hold kMaxStreamBytes. Each compressed byte lowers free_in_buffer.
  dest.pub.free_in_buffer = JPEGCodec::kMaxStreamBytes;
  dest.pub.init_destination = InitDestination;
  dest.pub.empty_output_buffer = EmptyOutput;
  dest.pub.term_destination = TermDestination;
  cinfo.dest = &dest.pub;

  int rowBytes = 0;
  if (type == 0) {
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height / 2);
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    jpeg_set_colorspace(&cinfo, JCS_CMYK);  // four components kept as they are
    // Every component gets 1 x 1 sampling, so the four bytes of a pixel keep full resolution.
    for (int c = 0; c < 4; ++c) cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    rowBytes = width * 4;
  } else if (type == 1) {
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_YCbCr;
    jpeg_set_defaults(&cinfo);
    // The planes from SplitPacked go in as they are, with luma 2 x 1 and chroma 1 x 1 (4:2:2), so
    // no colour conversion or downsampling runs.
    cinfo.raw_data_in = TRUE;
    cinfo.comp_info[0].h_samp_factor = 2;
    cinfo.comp_info[0].v_samp_factor = 1;
    for (int c = 1; c < 3; ++c) cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
  } else {
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    rowBytes = width * 3;
  }
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  if (type == 1) {
    // The raw path ignores picture. The planes in raw were filled before the lock was taken.
    ForEachRowGroup(raw, [&](JSAMPARRAY* groups) { jpeg_write_raw_data(&cinfo, groups, 8); });
  } else {
    while (cinfo.next_scanline < cinfo.image_height) {
      JSAMPROW row = picture + static_cast<size_t>(cinfo.next_scanline) * rowBytes;
      jpeg_write_scanlines(&cinfo, &row, 1);
    }
  }
  jpeg_finish_compress(&cinfo);
  // Bytes written equal the starting room minus the room left.
  jpegSize = static_cast<int>(JPEGCodec::kMaxStreamBytes - dest.pub.free_in_buffer);
  jpeg_destroy_compress(&cinfo);
  return true;
}

bool DecompressLocked(unsigned char* jpeg, int jpegSize, unsigned char* picture, int& width, int& height, int type,
                      size_t capacity, RawPlanes& raw) {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = OnError;
  err.pub.output_message = OnMessage;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, jpeg, static_cast<unsigned long>(jpegSize));
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  const int w = static_cast<int>(cinfo.image_width);
  const int h = static_cast<int>(cinfo.image_height);
  bool fits = false;
  if (type == 0) {
    // The stream's rows count as half the picture's rows, so capacity is checked against w x 2h x
    // 2 bytes.
    fits = cinfo.num_components == 4 && JPEGCodec::PictureBytes(w, 2 * h, 0) <= capacity;
    cinfo.out_color_space = JCS_CMYK;
  } else if (type == 1) {
    const jpeg_component_info* c = cinfo.comp_info;
    // Only 4:2:2 streams that match Compress's sampling can be read raw into the packed layout. An
    // odd width would leave a luma sample without a chroma pair.
    fits = cinfo.num_components == 3 && w % 2 == 0 && c[0].h_samp_factor == 2 && c[0].v_samp_factor == 1 &&
           c[1].h_samp_factor == 1 && c[1].v_samp_factor == 1 && c[2].h_samp_factor == 1 &&
           c[2].v_samp_factor == 1 && JPEGCodec::PictureBytes(w, h, 1) <= capacity;
    cinfo.raw_data_out = TRUE;
    // Forcing YCbCr in and out means the raw planes are the coded samples, with no colour
    // conversion.
    cinfo.jpeg_color_space = JCS_YCbCr;
    cinfo.out_color_space = JCS_YCbCr;
    cinfo.do_fancy_upsampling = FALSE;
  } else {
    // Grey streams are accepted and expanded to BGR, so rowBytes below uses output_components, not
    // num_components.
    fits = (cinfo.num_components == 3 || cinfo.num_components == 1) && JPEGCodec::PictureBytes(w, h, 2) <= capacity;
    cinfo.out_color_space = JCS_EXT_BGR;
  }
  // A refused stream is released before decoding starts, so picture stays untouched.
  if (!fits) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_start_decompress(&cinfo);
  if (type == 1) {
    raw.paddedWidth = (w + 15) & ~15;
    raw.paddedHeight = (h + 7) & ~7;
    const size_t cw = static_cast<size_t>(raw.paddedWidth / 2);
    // The planes are zeroed to the padded size because jpeg_read_raw_data also writes the padding
    // rows and columns. Only the first h rows and w / 2 pixel pairs are copied out.
    raw.plane[0].assign(static_cast<size_t>(raw.paddedWidth) * raw.paddedHeight, 0);
    raw.plane[1].assign(cw * raw.paddedHeight, 0);
    raw.plane[2].assign(cw * raw.paddedHeight, 0);
    ForEachRowGroup(raw, [&](JSAMPARRAY* groups) { jpeg_read_raw_data(&cinfo, groups, 8); });
    for (int y = 0; y < h; ++y) {
      unsigned char* row = picture + static_cast<size_t>(y) * w * 2;
      const JSAMPLE* y0 = &raw.plane[0][static_cast<size_t>(y) * raw.paddedWidth];
      const JSAMPLE* c1 = &raw.plane[1][static_cast<size_t>(y) * cw];
      const JSAMPLE* c2 = &raw.plane[2][static_cast<size_t>(y) * cw];
      for (int x = 0; x < w / 2; ++x) {
        row[4 * x] = y0[2 * x];
        row[4 * x + 1] = c1[x];
        row[4 * x + 2] = y0[2 * x + 1];
        row[4 * x + 3] = c2[x];
      }
    }
  } else {
    const size_t rowBytes = static_cast<size_t>(w) * cinfo.output_components;
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW row = picture + static_cast<size_t>(cinfo.output_scanline) * rowBytes;
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  width = w;
  height = type == 0 ? h : h;
  return true;
}

}  // namespace

JPEGCodec::JPEGCodec() = default;
JPEGCodec::~JPEGCodec() = default;

size_t JPEGCodec::PictureBytes(int width, int height, int type) {
  // 65535 is the largest dimension a JPEG header can carry. It also keeps the size product far
  // from overflowing size_t.
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535) return 0;
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  switch (type) {
    // Type 0 packs two rows into one four-byte-per-pixel row, so the height must be even. For
    // example, 720 x 576 needs 829440 bytes, while an odd height gives 0 and the call fails.
    case 0: return height % 2 == 0 ? pixels * 2 : 0;
    case 1: return width % 2 == 0 ? pixels * 2 : 0;
    case 2: return pixels * 3;
    default: return 0;
  }
}

bool JPEGCodec::Compress(unsigned char* picture, int width, int height, unsigned char* jpeg, int& jpegSize,
                         int type) {
  // A zero from PictureBytes covers unknown types, bad sizes and odd dimensions alike.
  if (picture == nullptr || jpeg == nullptr || PictureBytes(width, height, type) == 0) return false;
  if (m_quality < 1 || m_quality > 100) return false;
  RawPlanes raw;
  // The split into planes runs before the lock, so other calls are not kept waiting on it.
  if (type == 1) SplitPacked(picture, width, height, raw);
  std::lock_guard<std::mutex> hold(CodecLock());
  int size = 0;
  // jpegSize changes only on success. On failure the caller's value is left as it was.
  if (!CompressLocked(picture, width, height, jpeg, size, type, m_quality, raw)) return false;
  jpegSize = size;
  return true;
}

bool JPEGCodec::Decompress(unsigned char* jpeg, int jpegSize, unsigned char* picture, int& width, int& height,
                           int type) {
  // SIZE_MAX means no bound, so the picture buffer is assumed large enough for the stream's size.
  return Decompress(jpeg, jpegSize, picture, width, height, type, SIZE_MAX);
}

bool JPEGCodec::Decompress(unsigned char* jpeg, int jpegSize, unsigned char* picture, int& width, int& height,
                           int type, size_t pictureCapacity) {
  // The type is checked here because PictureBytes is consulted only after the header is read.
  if (jpeg == nullptr || picture == nullptr || jpegSize <= 0 || type < 0 || type > 2) return false;
  RawPlanes raw;
  std::lock_guard<std::mutex> hold(CodecLock());
  int w = 0, h = 0;
  if (!DecompressLocked(jpeg, jpegSize, picture, w, h, type, pictureCapacity, raw)) return false;
  width = w;
  height = h;
  return true;
}
