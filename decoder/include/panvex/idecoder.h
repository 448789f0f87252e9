// Root of every decoder of the library. The virtual operations keep their
// order (slots 0 to 2), which callers built against this interface rely on.
#pragma once

#include "panvex/buffers/non_copyable.h"
#include "panvex/decoder_type.h"

namespace brantel {

class IDecoder : public non_copyable {
 public:
  virtual ~IDecoder();                                                         // slot 0
  virtual DecoderType GetDecoderType() = 0;                                    // slot 1
  virtual void SetDecoderConfiguration(const void* config, unsigned size) = 0;  // slot 2
};

}  // namespace brantel
