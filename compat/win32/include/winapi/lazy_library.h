// Lazy binding of a library of the system by file name: nothing is loaded until
// the first symbol is asked for. A library or symbol that cannot be found
// raises winapi::StructuredException at that call, the stand-in for the
// structured exception that delay-loading raises on Windows.
//
// Search order: the directory set with SetSearchDirectory (where a caller reads
// it from the registry), then the directory of the library that holds the
// anchor address (the calling library), then the normal loader path.
#pragma once

#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>

namespace winapi {

class StructuredException : public std::runtime_error {
 public:
  // Codes as delay-loading reports them: module not found, procedure not found.
  static constexpr std::uint32_t kModuleNotFound = 0xC06D007Eu;
  static constexpr std::uint32_t kProcedureNotFound = 0xC06D007Fu;

  StructuredException(std::uint32_t code, const std::string& what) : std::runtime_error(what), code_(code) {}
  std::uint32_t code() const { return code_; }

 private:
  std::uint32_t code_;
};

class LazyLibrary {
 public:
  // fileName: e.g. "libzephane.so". anchor: any address inside the calling
  // library (a function of it), used to find the calling library's directory.
  LazyLibrary(std::string fileName, const void* anchor);
  ~LazyLibrary();
  LazyLibrary(const LazyLibrary&) = delete;
  LazyLibrary& operator=(const LazyLibrary&) = delete;

  // Directory searched first; takes effect at the next load.
  void SetSearchDirectory(std::string directory);

  // Loads the library if needed (throws when it cannot be found).
  void Load();
  bool IsLoaded() const;
  // Unloads it; the next call loads it again.
  void Unload();

  // The address of a symbol; throws when the library or the symbol is missing.
  void* Resolve(const char* symbol);

  template <typename F>
  F* Function(const char* symbol) {
    return reinterpret_cast<F*>(Resolve(symbol));
  }

  const std::string& fileName() const { return fileName_; }

 private:
  void* LoadLocked();

  std::string fileName_;
  const void* anchor_;
  std::string searchDirectory_;
  mutable std::mutex mutex_;
  void* handle_ = nullptr;
};

// Opens a library by file name with the search order above without the lazy
// wrapper; null when not found. The handle is closed with dlclose.
void* OpenLibrary(const std::string& fileName, const std::string& firstDirectory, const void* anchor);

// The directory of the loaded module that contains the address, or "".
std::string ModuleDirectory(const void* address);

}  // namespace winapi
