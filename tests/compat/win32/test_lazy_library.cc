/*
 * Lazy binding of a shared library: a LazyLibrary stays unloaded when constructed and loads only
 * when a function is first asked for, searching the directory of the module that holds an anchor
 * address. A function bound this way writes through to captured debug output. A missing library or
 * symbol raises StructuredException with its own code.
 */
#include <gtest/gtest.h>

#include "winapi/debug_output.h"
#include "winapi/lazy_library.h"

namespace {

// The platform library itself serves as a library to bind: the tests link it,
// so its directory is known through one of its functions.
const void* WinapiAnchor() { return reinterpret_cast<const void*>(&OutputDebugStringA); }

TEST(LazyLibrary, BindsOnFirstUseFromTheAnchorDirectory) {
  // The anchor here is the address of a function in this test program.
  winapi::LazyLibrary library("libwinapi.so", reinterpret_cast<const void*>(&WinapiAnchor));
  EXPECT_FALSE(library.IsLoaded());
  // The search directory is set before the first Function call, because that call performs the
  // load.
  library.SetSearchDirectory(winapi::ModuleDirectory(WinapiAnchor()));
  auto* output = library.Function<void(const char*)>("OutputDebugStringA");
  EXPECT_TRUE(library.IsLoaded());
  winapi::CapturedDebugOutput captured;
  output("through the bound library\n");
  EXPECT_EQ(captured.Text(), "through the bound library\n");
}

TEST(LazyLibrary, MissingLibraryOrSymbolRaisesStructuredException) {
  // This library does not exist, so the first Resolve fails to load it and raises kModuleNotFound.
  winapi::LazyLibrary missing("libbrantel-not-there.so", reinterpret_cast<const void*>(&WinapiAnchor));
  try {
    missing.Resolve("Anything");
    FAIL() << "no exception";
  } catch (const winapi::StructuredException& e) {
    EXPECT_EQ(e.code(), winapi::StructuredException::kModuleNotFound);
  }
  // This time the anchor is OutputDebugStringA's address, which lies in the platform library
  // itself.
  winapi::LazyLibrary present("libwinapi.so", WinapiAnchor());
  try {
    present.Resolve("NoSuchFunction");
    FAIL() << "no exception";
  } catch (const winapi::StructuredException& e) {
    EXPECT_EQ(e.code(), winapi::StructuredException::kProcedureNotFound);
  }
  // A null anchor gives an empty directory.
  EXPECT_EQ(winapi::ModuleDirectory(nullptr), "");
}

}  // namespace
