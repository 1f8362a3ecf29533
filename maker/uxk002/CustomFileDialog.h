#pragma once
// CCustomFileDialog: the open or save file dialog with the program's own controls below
// the file list (BuildTemplate of a derived dialog, in CustomArea()). OnFileNameOK is asked
// before the dialog closes with OK; nonzero keeps it open. OnTypeChange follows the
// chosen filter, OnInitDone runs once the dialog is ready.
//
// The filter is given in the framework's form "Name (*.ext)|*.ext|Other|*.o;*.p||".

#include <QFileDialog>
#include <QString>
#include <string>

class QWidget;

class CCustomFileDialog : public QFileDialog {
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
  QString GetPathName() const { return pathName_; }
  QString GetFileName() const;
  QString GetFileExt() const;
  // The 1-based index of the chosen filter, as nFilterIndex.
  int GetFilterIndex() const;
  unsigned templateId() const { return templateId_; }
  QWidget* CustomArea() const { return custom_; }

  // OK however it was given; refused while OnFileNameOK says so.
  void accept() override;

  // Qt's form of a framework filter text.
  static QStringList FiltersOf(const QString& frameworkFilter);

 protected:
  virtual void BuildTemplate() {}
  virtual bool OnInitDialog() { return true; }
  virtual void OnInitDone() {}
  virtual void OnTypeChange() {}
  // Zero accepts the file name.
  virtual int OnFileNameOK() { return 0; }

 private:
  unsigned templateId_;
  QString defaultExt_;
  QString pathName_;
  QWidget* custom_ = nullptr;
};
