// Results of the operations of the imaging object classes.
#pragma once

#include <cstdint>

namespace brantel::imaging {

enum Status : std::int32_t {
  Ok = 0,
  DeviceError = 1,       // a display device call failed
  InvalidParameter = 2,  // mismatched bitmap sizes or formats, unknown cell, bad window
  NotSupported = 4,      // operation not offered for the pixel format
  InvalidState = 5,      // no valid window, or a display resource is missing
  FormatMismatch = 6,    // copy between formats, drawing on a format it does not handle
  FileOpenError = 7,     // LoadFromFile cannot open the file
  FileCreateError = 8,   // SaveToFile cannot create the file
  OutOfBounds = 10,      // pixel coordinate outside the bitmap
  OutOfArea = 11,        // row or column of an axis-parallel line outside the bitmap
  NoDevice = 12,         // no display device available
};

}  // namespace brantel::imaging
