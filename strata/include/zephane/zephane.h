// The Strata codec library (libzephane.so): Strata frames made of wavelet
// coefficients, coded on top of a pool of four wavelet engine instances.
#pragma once

#include "zephane/ehf_alloc_mem.h"
#include "zephane/strata_decoder.h"
#include "zephane/strata_encoder.h"
#include "zephane/strata_frame.h"
#include "zephane/strata_post_processor.h"
#include "zephane/strata_transcoder.h"
#include "zephane/wavelet_access.h"
