#pragma once
// CNvxPtrSmart<T>: a shared pointer to a library object (documents above all): copies share
// one holder whose count changes atomically; the last reference deletes the holder and the
// object. It may be empty; it compares with plain pointers, null and other smart pointers
// by the object held.

#include <atomic>
#include <cstddef>

template <class T>
class CNvxPtrSmart {
 public:
  CNvxPtrSmart() = default;
  CNvxPtrSmart(T* object) { Assign(object); }
  CNvxPtrSmart(const CNvxPtrSmart& other) : m_pHolder(other.m_pHolder) { AddRef(); }
  ~CNvxPtrSmart() { Release(); }

  CNvxPtrSmart& operator=(const CNvxPtrSmart& other) {
    if (m_pHolder != other.m_pHolder) {
      Release();
      m_pHolder = other.m_pHolder;
      AddRef();
    }
    return *this;
  }
  // Releases the old reference first; a non-null pointer gets a holder of its own.
  CNvxPtrSmart& operator=(T* object) {
    Release();
    Assign(object);
    return *this;
  }

  void Reset() { Release(); }
  T* Get() const { return m_pHolder ? m_pHolder->object : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  operator T*() const { return Get(); }
  bool IsEmpty() const { return m_pHolder == nullptr; }
  // References to the object held (0 when empty).
  long GetRefCount() const { return m_pHolder ? m_pHolder->count.load() : 0; }

  bool operator==(const CNvxPtrSmart& other) const { return Get() == other.Get(); }
  bool operator!=(const CNvxPtrSmart& other) const { return Get() != other.Get(); }
  bool operator==(const T* object) const { return Get() == object; }
  bool operator!=(const T* object) const { return Get() != object; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator!=(std::nullptr_t) const { return Get() != nullptr; }

 private:
  struct Holder {
    T* object;
    std::atomic<long> count;
  };

  void Assign(T* object) { m_pHolder = object ? new Holder{object, {1}} : nullptr; }
  void AddRef() {
    if (m_pHolder) m_pHolder->count.fetch_add(1);
  }
  void Release() {
    Holder* holder = m_pHolder;
    m_pHolder = nullptr;
    if (holder && holder->count.fetch_sub(1) == 1) {
      delete holder->object;
      delete holder;
    }
  }

  Holder* m_pHolder = nullptr;
};
