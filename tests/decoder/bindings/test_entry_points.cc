// Every entry point that a library binds at run time resolves in the built
// library it names, so that a renamed or missing entry point fails here
// rather than turning silently into a decoder's fallback.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "bindings/strata_binding.h"
#include "bindings/vidora_binding.h"
#include "bindings/zephane_binding.h"
#include "convert/quillet_binding.h"
#include "engine_pool.h"

namespace {

struct Binding {
  const char* name;  // binder, then the bound library
  const char* library;
  std::span<const char* const> entryPoints;
};

class EntryPoints : public ::testing::TestWithParam<Binding> {};

TEST_P(EntryPoints, ResolveInTheBuiltLibrary) {
  const std::string path = std::string(BUILT_LIBRARY_DIR) + "/" + GetParam().library;
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  for (const char* name : GetParam().entryPoints) EXPECT_NE(dlsym(library, name), nullptr) << name;
  dlclose(library);
}

namespace panvex = brantel::pv_internals::bindings;
namespace vidora = brantel::vidora;
namespace zephane = brantel::zephane;

INSTANTIATE_TEST_SUITE_P(
    Binders, EntryPoints,
    ::testing::Values(
        Binding{"PanvexZephane", panvex::zephane::kLibrary, panvex::zephane::kEntryPoints},
        Binding{"PanvexStrata", panvex::strata::kLibrary, panvex::strata::kEntryPoints},
        Binding{"PanvexVidora", panvex::vidora::kLibrary, panvex::vidora::kEntryPoints},
        Binding{"VidoraQuillet", vidora::quillet_binding::kLibrary, vidora::quillet_binding::kEntryPoints},
        Binding{"ZephaneEngineA", zephane::kEngineFiles[0], zephane::kEngineEntryPoints},
        Binding{"ZephaneEngineB", zephane::kEngineFiles[1], zephane::kEngineEntryPoints},
        Binding{"ZephaneEngineC", zephane::kEngineFiles[2], zephane::kEngineEntryPoints},
        Binding{"ZephaneEngineD", zephane::kEngineFiles[3], zephane::kEngineEntryPoints}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
