// A test fixture parameter that runs a test once per processor path: the
// conversion and deinterlace kernel tables are rebuilt for the named
// instruction set ("plain" = BRANTEL_CPU=plain) and restored afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "checkasm.h"
#include "convert/convert_kernels.h"
#include "deinterlace/deinterlace_kernels.h"

namespace brantel::vidora {

class ProcessorPathTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    const winapi::CpuFeatures cpu = checkasm::FeaturesFor(GetParam());
    savedConvert_ = SetConvertKernelsForTesting(SelectConvertKernels(cpu));
    savedDeinterlace_ = SetDeinterlaceKernelsForTesting(SelectDeinterlaceKernels(cpu));
  }
  void TearDown() override {
    SetConvertKernelsForTesting(savedConvert_);
    SetDeinterlaceKernelsForTesting(savedDeinterlace_);
  }

 private:
  ConvertKernels savedConvert_;
  DeinterlaceKernels savedDeinterlace_;
};

inline std::string PathName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

}  // namespace brantel::vidora
