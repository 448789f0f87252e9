// The one binder of each library that Panvex binds at run time.
#include "bindings/strata_binding.h"
#include "bindings/vidora_binding.h"
#include "bindings/zephane_binding.h"

namespace brantel::pv_internals::bindings {

namespace {

// Any address inside Panvex: its directory is searched before the loader path.
const void* Anchor() { return reinterpret_cast<const void*>(&Anchor); }

}  // namespace

Binder<zephane::kEntryPoints>& zephane::Library() {
  static Binder<kEntryPoints> library(kLibrary, Anchor());
  return library;
}

Binder<strata::kEntryPoints>& strata::Library() {
  static Binder<kEntryPoints> library(kLibrary, Anchor());
  return library;
}

Binder<vidora::kEntryPoints>& vidora::Library() {
  static Binder<kEntryPoints> library(kLibrary, Anchor());
  return library;
}

}  // namespace brantel::pv_internals::bindings
