// A library that Panvex binds on first use by file name (never linked) and
// the entry points it calls there, listed once (kNames) so that a test can
// resolve every one of them in the built library. Each function is resolved
// on its first call and kept; a missing library is looked for again at the
// next call, as delay-loading does.
#pragma once

#include <winapi/lazy_library.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <iterator>
#include <string_view>
#include <type_traits>

#include "common/entry_point.h"

namespace brantel::pv_internals::bindings {

template <const auto& kNames>
class Binder {
 public:
  // anchor: an address inside Panvex, whose directory is searched first.
  Binder(const char* fileName, const void* anchor) : m_library(fileName, anchor) {}
  Binder(const Binder&) = delete;
  Binder& operator=(const Binder&) = delete;

  // The function of kEntry (an EntryPoint whose name kNames lists); throws
  // winapi::StructuredException when the library or the name is missing.
  template <const auto& kEntry>
  typename std::remove_cvref_t<decltype(kEntry)>::Function* Get() {
    using Function = typename std::remove_cvref_t<decltype(kEntry)>::Function;
    constexpr std::size_t index = IndexOf(kEntry.name);
    static_assert(index < kCount, "the entry point is missing from the binder's list");
    void* address = m_resolved[index].load(std::memory_order_acquire);
    if (!address) {
      address = m_library.Resolve(kEntry.name);
      m_resolved[index].store(address, std::memory_order_release);
    }
    return reinterpret_cast<Function*>(address);
  }

  // The same, null when the library or the name is missing.
  template <const auto& kEntry>
  typename std::remove_cvref_t<decltype(kEntry)>::Function* Find() {
    try {
      return Get<kEntry>();
    } catch (const winapi::StructuredException&) {
      return nullptr;
    }
  }

 private:
  static constexpr std::size_t kCount = std::size(kNames);

  static constexpr std::size_t IndexOf(std::string_view name) {
    for (std::size_t i = 0; i < kCount; ++i)
      if (name == kNames[i]) return i;
    return kCount;
  }

  winapi::LazyLibrary m_library;
  std::array<std::atomic<void*>, kCount> m_resolved{};
};

}  // namespace brantel::pv_internals::bindings
