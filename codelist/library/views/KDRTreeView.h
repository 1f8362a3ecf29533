#pragma once
// CKDRTreeView as the right-hand panes reach it: the tree of code lists on the left of the
// explorer. The panes find it among their peers and call only these operations; the tree
// itself (its items, selection and commands) builds on this class.

#include "maker/uxk002/ExplorerView.h"
#include "maker/uxk002/TreeViewEx.h"

#include <cstdint>
#include <string>

class CKDRTreeView : public CTreeViewEx {
  Q_OBJECT

 public:
  using CTreeViewEx::CTreeViewEx;

  // Rebuilds the tree from the object manager.
  virtual void RedrawView() = 0;
  // The pane now shown on the right.
  virtual void SetCurrentView(const platform::ui::View* pane) = 0;
  // Every list view stores its column widths.
  virtual void SaveSpreadColWidthes() = 0;
  virtual std::uint32_t GetCurrentCodelistId() = 0;
  virtual std::uint32_t GetCurrentLayerId() = 0;

  virtual void AddCodelistItem(const std::string& name) = 0;
  virtual void DeleteCodelistItem(const std::string& name) = 0;
  virtual void UpdateCodelistItem(const std::string& oldName, const std::string& newName) = 0;
  virtual void AddLayerItem(const std::string& name) = 0;
  virtual void DeleteLayerItem(const std::string& name) = 0;
  virtual void UpdateLayerItem(const std::string& oldName, const std::string& newName) = 0;
  virtual void AddCodeItem(const std::string& code) = 0;
  virtual void DeleteCodeItem(const std::string& code) = 0;
  virtual void UpdateCodeItem(const std::string& oldCode, const std::string& newCode) = 0;
  // code empty: under the manager's current code.
  virtual void AddAttributeItem(const std::string& name, const std::string& code) = 0;
};
