#pragma once
// CSaveAsDialog: the Save As file dialog of the point files. Choosing another file type
// gives the typed name that type's extension, as the type's filter names it (the mode's
// table of SaveAsTypes.h for a filter that names none); the mode tells the order of the
// types in the filter list.

#include "maker/uxk002/CustomFileDialog.h"

class CSaveAsDialog : public CCustomFileDialog {
  Q_OBJECT

 public:
  CSaveAsDialog(bool openFileDialog, const QString& defaultExt, const QString& fileName, unsigned flags,
                const QString& filter, QWidget* parent, int mode);
  int Mode() const { return m_nMode; }
  // The file-name field as typed (at most 259 characters read).
  QString FileNameField() const;
  void SetFileNameField(const QString& name);
  void OnTypeChange() override;

 private:
  int m_nMode;
};
