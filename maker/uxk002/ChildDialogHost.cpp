/*
 * Keeps a list of child dialogs and shows one at a time: AddChild fills the list, CreateChildren
 * makes the windows and shows the first, Switch changes the choice and ForgetChildren empties the
 * list.
 */
#include "maker/uxk002/ChildDialogHost.h"

#include "maker/uxk002/DialogEx.h"

void CChildDialogHost::AddChild(CDialogEx* child, unsigned templateId) { children_.push_back({child, templateId}); }

bool CChildDialogHost::Switch(int index) {
  // An index out of range or a dialog already destroyed (its QPointer is null) is refused before
  // anything is hidden, so the present child stays visible.
  if (index < 0 || index >= static_cast<int>(children_.size()) || !children_[index].dialog) return false;
  for (int i = 0; i < static_cast<int>(children_.size()); ++i)
    if (children_[i].dialog) children_[i].dialog->setVisible(i == index);
  current_ = index;
  return true;
}

CDialogEx* CChildDialogHost::CurrentChild() const {
  return current_ >= 0 && current_ < static_cast<int>(children_.size()) ? children_[current_].dialog.data() : nullptr;
}

void CChildDialogHost::CreateChildren(QWidget* place, QWidget* host) {
  if (!place) return;
  for (Child& child : children_)
    if (child.dialog) child.dialog->CreateChild(child.templateId, place, host);
  if (!children_.empty()) Switch(0);
}

void CChildDialogHost::ForgetChildren() {
  // The children are members of the page and outlive its window; they leave the place
  // before the window is thrown away.
  for (Child& child : children_)
    if (child.dialog) {
      child.dialog->hide();
      child.dialog->setParent(nullptr);
    }
  children_.clear();
  current_ = -1;
}
