#pragma once
// An edit document: one format definition, held through CDocFormat, and the template it
// is bound to. Read and written only through CDocFormat; a save runs the tree's check
// first. Its window shows three views: the tree, the editor and the live sample.

#include <QPointer>
#include <memory>

#include "format/editor/DraloViewEdit.h"
#include "format/editor/DraloViewPre.h"
#include "format/editor/DraloViewTree.h"
#include "platform/ui/Document.h"

namespace format {
class CDocFormat;
class CFormatTemplate;
}  // namespace format

class CDraloDoc : public platform::ui::Document {
  Q_OBJECT

 public:
  CDraloDoc();
  ~CDraloDoc() override;

  bool OnNewDocument() override;
  bool OnOpenDocument(const std::string& path) override;
  bool OnSaveDocument(const std::string& path) override;

  format::CDocFormat* GetFormat() const { return m_pFormat.get(); }
  format::CFormatTemplate* GetTemplate() const { return m_pTemplate; }

  // The edit window's panes, set by its frame.
  void SetPanes(CDraloViewTree* tree, CDraloViewEdit* edit, CDraloViewPre* sample);
  CDraloViewTree* GetTreeView() const { return m_pTree; }
  CDraloViewEdit* GetEditView() const { return m_pEdit; }
  CDraloViewPre* GetSampleView() const { return m_pSample; }

 private:
  bool CommitAndCheck();

  format::CFormatTemplate* m_pTemplate = nullptr;
  std::unique_ptr<format::CDocFormat> m_pFormat;
  QPointer<CDraloViewTree> m_pTree;
  QPointer<CDraloViewEdit> m_pEdit;
  QPointer<CDraloViewPre> m_pSample;
};
