// JP2 family and JP2 source on OpenJPEG. The family reads the compressed
// source into memory once; the JP2 source decodes from there through an
// OpenJPEG stream whose length is known, which the code-stream parser needs
// for tile-parts that run to the end of the data.
#include "kakadu/jp2.h"

#include <algorithm>
#include <cstring>

#include "kakadu/kdu_messaging.h"
#include "opj_state.h"

namespace {

// A JP2 file larger than this is refused rather than read into memory.
constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;
constexpr kdu_byte kJp2Signature[12] = {0, 0, 0, 12, 'j', 'P', ' ', ' ', 0x0d, 0x0a, 0x87, 0x0a};

// Copies up to `bytes` from read_pos onward. At the end of the data it returns (OPJ_SIZE_T)-1,
// which OpenJPEG reads as end of stream.
OPJ_SIZE_T StreamRead(void* buffer, OPJ_SIZE_T bytes, void* user) {
  auto* s = static_cast<jp2_source_state*>(user);
  const auto& data = s->family->bytes;
  std::size_t left = data.size() - s->read_pos;
  if (left == 0) return static_cast<OPJ_SIZE_T>(-1);
  std::size_t n = std::min<std::size_t>(bytes, left);
  std::memcpy(buffer, data.data() + s->read_pos, n);
  s->read_pos += n;
  return n;
}

// Clamps the target into [0, size] and returns the distance actually moved. With read_pos 90, size
// 100 and a skip of 30, the position becomes 100 and 10 is returned.
OPJ_OFF_T StreamSkip(OPJ_OFF_T bytes, void* user) {
  auto* s = static_cast<jp2_source_state*>(user);
  const auto size = static_cast<OPJ_OFF_T>(s->family->bytes.size());
  const auto pos = static_cast<OPJ_OFF_T>(s->read_pos);
  OPJ_OFF_T target = std::clamp<OPJ_OFF_T>(pos + bytes, 0, size);
  s->read_pos = static_cast<std::size_t>(target);
  return target - pos;
}

OPJ_BOOL StreamSeek(OPJ_OFF_T offset, void* user) {
  auto* s = static_cast<jp2_source_state*>(user);
  // Seeking to exactly the end of the data is allowed; anything beyond it, or negative, fails.
  if (offset < 0 || static_cast<std::size_t>(offset) > s->family->bytes.size()) return OPJ_FALSE;
  s->read_pos = static_cast<std::size_t>(offset);
  return OPJ_TRUE;
}

void OnError(const char* text, void* user) {
  auto* s = static_cast<jp2_source_state*>(user);
  // Only the first error text is kept until RaiseError clears it, so the earliest failure is the
  // one reported.
  if (s->error.empty()) s->error = text ? text : "";
}

void OnWarning(const char* text, void* /*user*/) { kdu_issue_warning(text ? text : ""); }

void OnInfo(const char* /*text*/, void* /*user*/) {}

}  // namespace

jp2_source_state::~jp2_source_state() { Release(); }

// Each pointer is nulled after freeing, so a later call, such as the destructor's, finds nothing
// to free.
void jp2_source_state::Release() {
  if (header) opj_image_destroy(header);
  if (stream) opj_stream_destroy(stream);
  if (codec) opj_destroy_codec(codec);
  header = nullptr;
  stream = nullptr;
  codec = nullptr;
}

void jp2_source_state::Open(int thread_count) {
  // Release comes first, so a reopen with a new thread count gets a fresh codec and a stream
  // rewound to offset 0. The handlers are registered with this, so OnError fills `error`.
  Release();
  error.clear();
  threads = thread_count;
  codec = opj_create_decompress(OPJ_CODEC_JP2);
  if (!codec) kdu_raise_error("cannot create a JP2 decoder");
  opj_set_error_handler(codec, OnError, this);
  opj_set_warning_handler(codec, OnWarning, this);
  opj_set_info_handler(codec, OnInfo, this);
  opj_dparameters_t parameters;
  opj_set_default_decoder_parameters(&parameters);
  if (!opj_setup_decoder(codec, &parameters)) RaiseError("cannot set up the JP2 decoder");
  if (threads > 1) opj_codec_set_threads(codec, threads);

  read_pos = 0;
  stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
  if (!stream) kdu_raise_error("cannot create a JP2 stream");
  // No free function is given, because this state owns itself. The length lets the parser find the
  // end of tile-parts that run to the end of the data.
  opj_stream_set_user_data(stream, this, nullptr);
  opj_stream_set_user_data_length(stream, family->bytes.size());
  opj_stream_set_read_function(stream, StreamRead);
  opj_stream_set_skip_function(stream, StreamSkip);
  opj_stream_set_seek_function(stream, StreamSeek);

  if (!opj_read_header(stream, codec, &header)) {
    // Cleared before raising, so that Release never destroys whatever the failed call left behind.
    header = nullptr;
    RaiseError("cannot read the JP2 header");
  }
}

void jp2_source_state::RaiseError(const char* fallback) {
  // The text is copied before `error` is cleared, because the message must still exist while
  // kdu_raise_error delivers it and throws.
  std::string text = error.empty() ? std::string(fallback) : error;
  error.clear();
  kdu_raise_error(text.c_str());
}

jp2_family_src::~jp2_family_src() { delete state_; }

// Reads the whole source in 16 KiB chunks until read returns zero or less. The size cap is checked
// before each append. open stays false until all bytes are in, so a raised error leaves a family
// that jp2_source::open refuses.
void jp2_family_src::open(kdu_compressed_source* source) {
  if (!state_) state_ = new jp2_family_state;
  state_->bytes.clear();
  state_->open = false;
  if (!source) kdu_raise_error("JP2 family opened without a source");
  kdu_byte chunk[16384];
  for (;;) {
    int n = source->read(chunk, static_cast<int>(sizeof chunk));
    if (n <= 0) break;
    if (state_->bytes.size() + static_cast<std::size_t>(n) > kMaxFileBytes) kdu_raise_error("JP2 file too large");
    state_->bytes.insert(state_->bytes.end(), chunk, chunk + n);
  }
  state_->open = true;
}

// Only the flag changes; the bytes stay for the next open.
void jp2_family_src::close() {
  if (state_) state_->open = false;
}

jp2_source::~jp2_source() { close(); }

bool jp2_source::open(jp2_family_src* family) {
  close();
  // Returns false, without raising, unless the family has been opened and fully read.
  if (!family || !family->state() || !family->state()->open) return false;
  state_ = new jp2_source_state;
  state_->family = family->state();
  return true;
}

bool jp2_source::read_header() {
  if (!state_) return false;
  // Returns at once after an earlier success. Short data, or data whose first bytes differ from
  // kJp2Signature, give false without a codec being made. Otherwise Open(0) decodes with the
  // calling thread only and raises on failure.
  if (state_->header) return true;
  const auto& bytes = state_->family->bytes;
  if (bytes.size() < sizeof kJp2Signature || std::memcmp(bytes.data(), kJp2Signature, sizeof kJp2Signature) != 0)
    return false;
  state_->Open(0);
  return true;
}

void jp2_source::close() {
  // Deleting the state runs Release, freeing its codec, stream and header image.
  delete state_;
  state_ = nullptr;
}
