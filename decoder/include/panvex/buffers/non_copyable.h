// Base of the classes that own a resource and so must not be copied.
#pragma once

namespace brantel {

class non_copyable {
 public:
  non_copyable(const non_copyable&) = delete;
  non_copyable& operator=(const non_copyable&) = delete;

 protected:
  non_copyable() = default;
  ~non_copyable() = default;
};

}  // namespace brantel
