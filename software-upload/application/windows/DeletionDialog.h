#pragma once
// The common shape of the three deletion dialogs: a label, a multiple-selection list of what
// the instrument holds (entries kept in the instrument's order, each with its code page 936
// text), a visible Delete button (the dialog's OK action) and a visible Cancel button. Delete
// is enabled exactly while an entry is selected; Delete handles every selected entry.

#include "software-upload/application/windows/FenloDialog.h"

#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include <QListWidget>
#include <QPushButton>

class CDeletionDialog : public CFenloDialog {
  Q_OBJECT

 public:
  struct Layout {
    unsigned templateId;
    const char* caption;
    const char* label;
    int listId;
    int deleteId;
    int cancelId;
  };

  CDeletionDialog(const Layout& layout, QWidget* parent, const CFenloDoc* document);

  QListWidget* List() const { return list_; }
  QPushButton* DeleteButton() const { return delete_; }

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;
  void AddEntry(const std::string& gbkText);
  // The texts of the selected entries, in list order.
  std::vector<std::string> SelectedEntries() const;
  void OnSelectionChange();
  // Runs read (library calls on the connection the opener holds) on a worker while the
  // window's thread goes on: a progress window reads "正在下载" and its Cancel ends the wait
  // (the opener's window and Cancel when it shows one). read's result.
  int ReadFromInstrument(const std::function<int(upload::CUploadEngine&)>& read);

 private:
  Layout layout_;
  QPointer<QListWidget> list_;
  QPointer<QPushButton> delete_;
};
