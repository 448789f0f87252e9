// A function that a library exports under a C name for other libraries to
// bind at run time by file name: its type, taken from the exporting
// library's bindings header, and its name. BRANTEL_ENTRY_POINT writes both
// from the one declaration, so the binder cannot call a function with a
// type other than the one the exporting library compiled.
#pragma once

namespace brantel {

template <class F>
struct EntryPoint {
  using Function = F;
  const char* name;
};

}  // namespace brantel

#define BRANTEL_ENTRY_POINT(function) ::brantel::EntryPoint<decltype(function)>{#function}
