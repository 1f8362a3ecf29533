#pragma once
// Two list boxes of a dialog linked as "available" and "chosen": entries move between
// them, one or all at a time, keeping their item data.

#include <QString>
#include <cstdint>

class QListWidget;

namespace platform::ui {
class Dialog;
}

class CU2ListBox {
 public:
  CU2ListBox(platform::ui::Dialog& dialog, int firstId, int secondId);
  CU2ListBox(QListWidget* first, QListWidget* second) : m_pFirst(first), m_pSecond(second) {}

  void MoveToSecond();
  // index -1: the selected entry of the second box.
  void MoveToFirst(int index);
  void MoveAllToSecond();
  void MoveAllToFirst();
  void ResetContent();
  void AddToFirst(std::intptr_t data, const QString& text);
  void AddToSecond(std::intptr_t data, const QString& text);

 private:
  static void Move(QListWidget* from, QListWidget* to, int index, bool selectNext);
  static void MoveAll(QListWidget* from, QListWidget* to);
  // The standard add: a sorted box places the entry in order.
  static void Add(QListWidget* box, std::intptr_t data, const QString& text);
  // At the end, sorted box or not.
  static void Append(QListWidget* box, std::intptr_t data, const QString& text);

  QListWidget* m_pFirst;
  QListWidget* m_pSecond;
};
