#pragma once
// The base of the four code-list object classes (name, database record number, the manager
// that made them) and the owned, ordered child list they keep their children in.

#include <algorithm>
#include <cstdint>
#include <unordered_set>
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
// Whether an item is in the list is answered at once, however long the list (the manager
// asks it of every object it is handed); Version changes with every change of the list.
template <typename T>
class OwnedList {
 public:
  OwnedList() = default;
  OwnedList(const OwnedList&) = delete;
  OwnedList& operator=(const OwnedList&) = delete;
  ~OwnedList() { DeleteAll(); }

  unsigned Count() const { return static_cast<unsigned>(items_.size()); }
  T* Get(unsigned index) const { return index < items_.size() ? items_[index] : nullptr; }
  bool Contains(const T* item) const { return members_.count(item) != 0; }
  std::uint64_t Version() const { return version_; }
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
    try {
      members_.insert(replacement);
    } catch (const std::bad_alloc& error) {
      owner.OnException(error);
      return false;
    }
    *at = replacement;
    if (std::find(items_.begin(), items_.end(), old) == items_.end()) members_.erase(old);
    ++version_;
    return true;
  }
  bool Remove(T* item) {
    auto at = std::find(items_.begin(), items_.end(), item);
    if (at == items_.end()) return false;
    items_.erase(at);
    if (std::find(items_.begin(), items_.end(), item) == items_.end()) members_.erase(item);
    ++version_;
    return true;
  }
  void DeleteAll() {
    std::vector<T*> items;
    items.swap(items_);
    members_.clear();
    ++version_;
    for (T* item : items) delete item;
  }

 private:
  bool Link(typename std::vector<T*>::iterator at, T* item, CCLObject& owner) {
    const auto offset = at - items_.begin();
    try {
      items_.insert(items_.begin() + offset, item);
    } catch (const std::bad_alloc& error) {
      owner.OnException(error);
      return false;
    }
    try {
      members_.insert(item);
    } catch (const std::bad_alloc& error) {
      items_.erase(items_.begin() + offset);
      owner.OnException(error);
      return false;
    }
    ++version_;
    return true;
  }

  std::vector<T*> items_;
  std::unordered_set<const T*> members_;
  std::uint64_t version_ = 0;
};
