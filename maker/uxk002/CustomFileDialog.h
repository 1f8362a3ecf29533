#pragma once
// CCustomFileDialog: the open or save file dialog with the program's own controls below
// the file list (BuildTemplate of a derived dialog, in CustomArea()): the suite's file
// dialog (platform/ui FileDialog.h), which lists and hands back names by the disk's bytes.
// OnFileNameOK is asked before the dialog closes with OK, after the suite's refusals and
// before the replace question; nonzero keeps it open. OnTypeChange follows the chosen
// filter, OnInitDone runs once the dialog is ready.
//
// The filter is given in the framework's form "Name (*.ext)|*.ext|Other|*.o;*.p||"; the
// open-file-name record m_ofn also takes it with NUL characters in place of the bars.
// Derived dialogs change m_ofn after construction (flags, title, filter, folder), as with
// the framework's file dialog; DoModal applies it, and nFilterIndex follows the filter the
// user chooses. Paths given and handed back as QString are platform/text's fromFileName
// form, which keeps the disk's bytes.

#include "platform/ui/FileDialog.h"

#include <QString>
#include <QStringList>

#include <filesystem>
#include <string>

class QWidget;

// The fields of the open-file-name record the call sites read and set.
struct OPENFILENAME {
  const void* hInstance = nullptr;
  QString lpstrFilter;
  unsigned nFilterIndex = 1;  // 1-based: the filter chosen
  QString lpstrInitialDir;
  QString lpstrTitle;
  unsigned Flags = 0;
  QString lpstrDefExt;
};

class CCustomFileDialog : public platform::ui::FileDialog {
  Q_OBJECT

 public:
  // OPENFILENAME flags the call sites pass.
  enum : unsigned {
    OFN_READONLY = 0x1, OFN_OVERWRITEPROMPT = 0x2, OFN_HIDEREADONLY = 0x4, OFN_ALLOWMULTISELECT = 0x200,
    OFN_PATHMUSTEXIST = 0x800, OFN_FILEMUSTEXIST = 0x1000, OFN_EXPLORER = 0x80000,
  };

  CCustomFileDialog(unsigned templateId, bool openFileDialog, const void* instance, const QString& defaultExt,
                    const QString& fileName, unsigned flags, const QString& filter, QWidget* parent);

  // IDOK (1) or IDCANCEL (2).
  virtual int DoModal();
  // The chosen file (the first of several), its bytes kept.
  QString GetPathName() const;
  std::filesystem::path GetPath() const { return checked_.empty() ? selectedPath() : checked_; }
  QString GetFileName() const;
  QString GetFileExt() const;
  // Every chosen file (several with OFN_ALLOWMULTISELECT).
  QStringList selectedFiles() const;
  // The 1-based index of the chosen filter (m_ofn.nFilterIndex).
  int GetFilterIndex() const { return static_cast<int>(m_ofn.nFilterIndex); }
  unsigned templateId() const { return templateId_; }
  QWidget* CustomArea() const { return customArea(); }
  // The name offered, as the framework's dialog took it (a whole path: in its folder).
  void selectFile(const QString& name);

  // The filters of a framework filter text ("Vendb files *.crf|*.crf||"): each reads as its
  // description, as the program wrote it, and lists by its patterns.
  static std::vector<std::pair<QString, QString>> FiltersOf(const QString& frameworkFilter);

  OPENFILENAME m_ofn;

 protected:
  virtual void BuildTemplate() {}
  virtual bool OnInitDialog() { return true; }
  virtual void OnInitDone() {}
  virtual void OnTypeChange() {}
  // Zero accepts the file name (GetPathName() is the one asked about).
  virtual int OnFileNameOK() { return 0; }

 private:
  void applyOpenFileName();

  unsigned templateId_;
  bool openFileDialog_;
  bool built_ = false;
  // The file OnFileNameOK is asked about.
  std::filesystem::path checked_;
};
