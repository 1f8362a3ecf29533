#pragma once
// The base of the four code-list object classes (name, database record number, the manager
// that made them) and the owned, ordered child list they keep their children in.

#include <algorithm>
#include <exception>
#include <new>
#include <string>
#include <vector>

class CCLObjectManager;

class CCLObject {
 public:
  explicit CCLObject(CCLObjectManager* manager) : manager_(manager) {}
  CCLObject(CCLObjectManager* manager, const std::string& name, int id) : name_(name), id_(id), manager_(manager) {}
  CCLObject(const CCLObject&) = delete;
  CCLObject& operator=(const CCLObject&) = delete;
  virtual ~CCLObject() = default;

  virtual const std::string& GetName() const { return name_; }
  virtual int GetID() const { return id_; }
  virtual void SetName(const std::string& name) { name_ = name; }
  virtual void SetID(int id) { id_ = id; }
  // Called with an out-of-memory failure of a list operation; the text is composed and
  // dropped, as nothing in the system shows it.
  virtual void OnException(const std::exception& error);
  CCLObjectManager* GetManager() const { return manager_; }

 private:
  std::string name_;
  int id_ = -1;
  CCLObjectManager* manager_;
};

// An ordered list that owns its items. Remove only unlinks: the caller then owns the item.
template <typename T>
class OwnedList {
 public:
  OwnedList() = default;
  OwnedList(const OwnedList&) = delete;
  OwnedList& operator=(const OwnedList&) = delete;
  ~OwnedList() { DeleteAll(); }

  unsigned Count() const { return static_cast<unsigned>(items_.size()); }
  T* Get(unsigned index) const { return index < items_.size() ? items_[index] : nullptr; }
  bool Contains(const T* item) const { return std::find(items_.begin(), items_.end(), item) != items_.end(); }
  const std::vector<T*>& Items() const { return items_; }

  bool Add(T* item, CCLObject& owner) { return Link(items_.end(), item, owner); }
  bool Insert(T* item, T* before, CCLObject& owner) {
    if (before == nullptr) return Add(item, owner);
    auto at = std::find(items_.begin(), items_.end(), before);
    return at != items_.end() && Link(at, item, owner);
  }
  bool Replace(T* old, T* replacement, CCLObject& owner) {
    auto at = std::find(items_.begin(), items_.end(), old);
    if (at == items_.end()) return false;
    *at = replacement;
    (void)owner;
    return true;
  }
  bool Remove(T* item) {
    auto at = std::find(items_.begin(), items_.end(), item);
    if (at == items_.end()) return false;
    items_.erase(at);
    return true;
  }
  void DeleteAll() {
    std::vector<T*> items;
    items.swap(items_);
    for (T* item : items) delete item;
  }

 private:
  bool Link(typename std::vector<T*>::iterator at, T* item, CCLObject& owner) {
    try {
      items_.insert(at, item);
      return true;
    } catch (const std::bad_alloc& error) {
      owner.OnException(error);
      return false;
    }
  }

  std::vector<T*> items_;
};
