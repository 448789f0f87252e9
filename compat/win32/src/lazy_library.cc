/*
 * Opens shared libraries in a fixed search order. LazyLibrary wraps one library and opens it only
 * when it is first needed. A file name containing a slash is opened as given. Otherwise the order
 * is: a caller's directory, then the directory of the module containing an anchor address, then
 * the loader's default search. LazyLibrary serialises load, unload and symbol lookup with its
 * mutex, and reports failures as StructuredException.
 */
#include "winapi/lazy_library.h"

#include <dlfcn.h>

namespace winapi {

std::string ModuleDirectory(const void* address) {
  Dl_info info{};
  if (!address || !dladdr(address, &info) || !info.dli_fname) return "";
  std::string path = info.dli_fname;
  size_t slash = path.rfind('/');
  // A path with no directory part yields an empty string, which OpenLibrary treats as no
  // directory.
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

void* OpenLibrary(const std::string& fileName, const std::string& firstDirectory, const void* anchor) {
  const int flags = RTLD_NOW | RTLD_LOCAL;
  if (fileName.find('/') != std::string::npos) return dlopen(fileName.c_str(), flags);
  if (!firstDirectory.empty())
    if (void* h = dlopen((firstDirectory + '/' + fileName).c_str(), flags)) return h;
  std::string own = ModuleDirectory(anchor);
  if (!own.empty())
    if (void* h = dlopen((own + '/' + fileName).c_str(), flags)) return h;
  return dlopen(fileName.c_str(), flags);
}

LazyLibrary::LazyLibrary(std::string fileName, const void* anchor) : fileName_(std::move(fileName)), anchor_(anchor) {}

LazyLibrary::~LazyLibrary() { Unload(); }

void LazyLibrary::SetSearchDirectory(std::string directory) {
  std::lock_guard<std::mutex> guard(mutex_);
  searchDirectory_ = std::move(directory);
}

void* LazyLibrary::LoadLocked() {
  if (!handle_) {
    // A failed load throws and leaves handle_ null, so the next Load or Resolve tries again.
    handle_ = OpenLibrary(fileName_, searchDirectory_, anchor_);
    if (!handle_)
      throw StructuredException(StructuredException::kModuleNotFound, "cannot load " + fileName_);
  }
  return handle_;
}

void LazyLibrary::Load() {
  std::lock_guard<std::mutex> guard(mutex_);
  LoadLocked();
}

bool LazyLibrary::IsLoaded() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return handle_ != nullptr;
}

void LazyLibrary::Unload() {
  std::lock_guard<std::mutex> guard(mutex_);
  // After Unload, the next Resolve reopens the library. Addresses resolved earlier must not be
  // used once dlclose has run.
  if (handle_) dlclose(handle_);
  handle_ = nullptr;
}

void* LazyLibrary::Resolve(const char* symbol) {
  std::lock_guard<std::mutex> guard(mutex_);
  void* handle = LoadLocked();
  void* address = dlsym(handle, symbol);
  if (!address)
    throw StructuredException(StructuredException::kProcedureNotFound,
                              std::string("cannot find ") + symbol + " in " + fileName_);
  return address;
}

}  // namespace winapi
