#pragma once
// CPopUpMenu: a context menu built from a registered menu resource (platform/ui
// MenuResource.h). Entries may be removed by command id before it is shown; Activate shows
// it at a screen point and sends the chosen command to the owner window's command route
// (a platform::ui::CommandTarget: a view or frame), or to the handler set with SetHandler.
// OnEnableMenuItem decides per entry whether it is greyed.

#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/ui/MenuResource.h"

class CPopUpMenu {
 public:
  enum : unsigned { TPM_LEFTBUTTON = 0, TPM_RIGHTBUTTON = 2 };

  CPopUpMenu() = default;
  CPopUpMenu(unsigned menuId, QWidget* owner);
  virtual ~CPopUpMenu() = default;

  // Nonzero when the menu resource exists.
  int LoadMenuA(unsigned menuId);
  void SetWindow(QWidget* owner) { owner_ = owner; }
  QWidget* GetWindow() const { return owner_; }
  // Removes the entry with that command id (also inside sub-menus); false when there is none.
  bool RemoveMenu(int commandId);
  // Removes the top-level entry at position (MF_BYPOSITION); false when there is none.
  bool RemoveMenuAt(int position);
  bool HasItem(int commandId) const;
  const std::vector<platform::ui::MenuItem>& Items() const { return items_; }
  // Where the chosen command goes when the owner is no command target.
  void SetHandler(std::function<void(int)> handler) { handler_ = std::move(handler); }

  // Shows the menu at screenPoint and delivers the chosen command; the chosen id, 0 when none.
  int Activate(const QPoint& screenPoint, unsigned flags = TPM_RIGHTBUTTON);

 protected:
  // Nonzero greys the entry. state is the entry's state from the resource (0).
  virtual int OnEnableMenuItem(int commandId, unsigned state) { return 0; }

 private:
  bool loaded_ = false;
  std::vector<platform::ui::MenuItem> items_;
  QPointer<QWidget> owner_;
  std::function<void(int)> handler_;

};
