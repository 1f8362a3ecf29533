#pragma once
// The texts of one node's children in a tree view, kept as the children come, go and are
// renamed, so that a row asks in one look-up whether a sibling holds a name (a GBK-named
// folder beside its UTF-8 twin) instead of searching its siblings.

#include <cstddef>
#include <string>
#include <unordered_map>

class CNvxSiblingNames {
 public:
  void Add(const std::string& text);
  void Remove(const std::string& text);
  void Clear() { m_counts.clear(); }
  // Whether a child other than the one whose text is own holds text.
  bool HoldsBeside(const std::string& own, const std::string& text) const;

 private:
  std::unordered_map<std::string, std::size_t> m_counts;
};
