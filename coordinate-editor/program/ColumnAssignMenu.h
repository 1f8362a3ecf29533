#pragma once
// CColumnAssignMenu: the pop-up menus of the wizard's column page (the point-field menu and
// the delete-only menu), the one active, which items are greyed, and the assignments made
// (title, field code, item id), newest first per item.

#include "maker/uxk002/PopUpMenu.h"

#include <QPoint>
#include <QString>

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace mirel {

enum ColumnAssignId : int {
  IDR_ASSIGN_POINT_MENU = 144,
  IDR_ASSIGN_DELETE_MENU = 146,
  ID_ASSIGN_POINT_NUMBER = 32771,
  ID_ASSIGN_CODE = 32801,
  ID_ASSIGN_X = 32811,
  ID_ASSIGN_Y = 32812,
  ID_ASSIGN_H = 32813,
  ID_ASSIGN_DELETE = 32814,
  ID_ASSIGN_DELETE_ALL = 32815,
};

// Registers the two menus (once per process is enough; again is harmless).
void RegisterAssignMenus();

}  // namespace mirel

class CColumnAssignMenu {
 public:
  CColumnAssignMenu();
  ~CColumnAssignMenu();

  bool Load(unsigned firstMenu, unsigned secondMenu, QWidget* owner);
  // 1: the first menu is active and takes the second's greyed states; 0: the second.
  void SetMode(int mode);
  void Mark(int itemId, const QString& oldTitle, int code, bool grey);
  void Unmark(const QString& title);
  QString TextOfCode(int code) const;
  void Reset();
  // Greys or enables one item of both menus.
  void SetGreyed(int itemId, bool grey);
  bool IsGreyed(int itemId) const;
  // The text of an item of the active menu (without access key marks).
  QString ItemText(int itemId) const;
  // Shows the active menu; the chosen command id, 0 when none.
  int Track(const QPoint& screenPoint);
  void SetHandler(std::function<void(int)> handler);

 private:
  class Menu;
  struct Record {
    QString text;
    int code;
    int itemId;
  };
  int itemIdOfText(const QString& text) const;

  std::unique_ptr<Menu> first_;
  std::unique_ptr<Menu> second_;
  Menu* active_ = nullptr;
  std::set<int> greyed_;
  std::vector<Record> records_;
};
