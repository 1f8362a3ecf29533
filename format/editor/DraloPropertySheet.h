#pragma once
// The editor's settings sheet: OK and Cancel only (no Apply, no Help), run modally with a
// view of a format document as its parent. Its pages reach the format through that view.

#include <QPointer>
#include <QString>

#include "maker/uxk002/PropertySheetEx.h"

class CDraloDoc;

namespace format {
class CDocFormat;
}  // namespace format

class CDraloPropertySheet : public CPropertySheetEx {
  Q_OBJECT

 public:
  // captionId: a text of the editor's string table.
  CDraloPropertySheet(unsigned captionId, QWidget* parentView, int selectPage = 0);
  CDraloPropertySheet(const QString& caption, QWidget* parentView, int selectPage = 0);
  ~CDraloPropertySheet() override;

  // The document of the parent view; null when the parent is no view of a format document.
  CDraloDoc* GetDocument() const;
  format::CDocFormat* GetDocFormat() const;

  // The sheet a page is shown in, when it is this kind of sheet.
  static CDraloPropertySheet* Of(const platform::ui::PropertyPage& page);

  QPointer<QWidget> m_pParentView;

 protected:
  bool OnInitDialog() override;
};
