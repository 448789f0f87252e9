// Smart pointer over CRefCount objects: a non-null Ptr counts as one
// reference of the object it points to.
#pragma once

namespace brantel {

template <class T>
class Ptr {
 public:
  Ptr() = default;
  Ptr(T* object) : m_object(object) {
    if (m_object) m_object->AddRef();
  }
  Ptr(const Ptr& other) : Ptr(other.m_object) {}
  Ptr(Ptr&& other) noexcept : m_object(other.m_object) { other.m_object = nullptr; }
  ~Ptr() {
    if (m_object) m_object->Release();
  }

  Ptr& operator=(const Ptr& other) { return *this = other.m_object; }
  Ptr& operator=(Ptr&& other) noexcept {
    if (this != &other) {
      T* old = m_object;
      m_object = other.m_object;
      other.m_object = nullptr;
      if (old) old->Release();
    }
    return *this;
  }
  // The new object is referenced before the old one is released, so
  // assigning an object to the Ptr that already holds it changes nothing.
  Ptr& operator=(T* object) {
    if (object) object->AddRef();
    T* old = m_object;
    m_object = object;
    if (old) old->Release();
    return *this;
  }

  bool IsNull() const { return m_object == nullptr; }
  operator T*() const { return m_object; }
  T* operator->() { return m_object; }
  const T* operator->() const { return m_object; }
  T& operator*() { return *m_object; }
  const T& operator*() const { return *m_object; }

 private:
  T* m_object = nullptr;
};

}  // namespace brantel
