#pragma once
// Child dialogs shown in one place of a page, one at a time: ExchangeItem names the
// control whose place they take, AddChild registers them in order (before the page's base
// initialisation, which makes their windows), Switch shows one of them.

#include <QPointer>
#include <QWidget>
#include <vector>

class CDialogEx;

class CChildDialogHost {
 public:
  virtual ~CChildDialogHost() = default;

  void ExchangeItem(int id) { exchangeId_ = id; }
  void AddChild(CDialogEx* child, unsigned templateId);
  // Shows child index and hides the others; false for an unknown index.
  bool Switch(int index);
  CDialogEx* CurrentChild() const;
  int CurrentChildIndex() const { return current_; }

 protected:
  // Makes the children's windows in the place of the exchange control.
  void CreateChildren(QWidget* place, QWidget* host);
  void ForgetChildren();

 private:
  struct Child {
    QPointer<CDialogEx> dialog;
    unsigned templateId;
  };
  int exchangeId_ = 0;
  std::vector<Child> children_;
  int current_ = -1;

 protected:
  int ExchangeId() const { return exchangeId_; }
};
