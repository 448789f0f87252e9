// Export marker of the Quillet library. The library is built with hidden
// visibility (it carries a private copy of the wavelet engine); only what is
// marked here is visible to its users.
#pragma once

#define QUILLET_API __attribute__((visibility("default")))
