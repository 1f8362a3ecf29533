#pragma once
// The left pane of an edit window: the format as its template lays it out (general
// strings, input and output definitions with their string slots), each slot's icon
// telling whether it is empty, holds text, or holds text with applications. Selecting a
// slot loads it into the editor pane; leaving it stores the edited string back into the
// document's format. It also runs the check before every save and builds the export
// preview.

#include <QPointer>
#include <memory>
#include <string>

#include "format/editor/DraloExportDefaultsPage.h"
#include "format/editor/DraloVariableFlagsPage.h"
#include "format/editor/FormatDefaultsPage.h"
#include "format/editor/FormatScalesPage.h"
#include "format/editor/FormatUnitsPage.h"
#include "platform/ui/View.h"

class CDraloDoc;
class CDraloViewEdit;
class CInsertVariableDlg;
class CUTreeCtrl;
class QMenu;
class QTreeWidget;

namespace format {
class CDocFormat;
class CFormatTemplate;
}  // namespace format

class CDraloViewTree : public platform::ui::View {
  Q_OBJECT

 public:
  explicit CDraloViewTree(QWidget* parent = nullptr);
  ~CDraloViewTree() override;

  void OnInitialUpdate() override;

  // Stores the editor's string when it changed and loads the selected slot; false (with
  // the old slot selected again) while the editor holds an invalid string.
  bool SyncEditor();
  // Before every save: the edited string is stored and, in every output definition, as
  // many strings have applications as have text.
  bool CommitAndCheck();

  void OnExportPreview();
  void OnClearString();
  bool CanUsePool() const;
  bool CanAssignApplications() const;
  bool CanClearString() const;
  // The context menu at pos (view coordinates, or screen coordinates while
  // m_bScreenPoint is set).
  void ShowContextMenu(const QPoint& pos);
  // Submenu 0 of menu 132 with its items enabled for the current selection.
  std::unique_ptr<QMenu> BuildContextMenu();

  void OnAssignApplications();
  void OnPoolLoad();
  void OnPoolSave();
  void OnProperties();
  // The format's scales, units and default texts (sheet "设置").
  void OnFormatSettings();
  // The profile's output defaults and flags (sheet "变量的默认设置").
  void OnVariableDefaults();

  CUTreeCtrl* TreeCtrl() const { return m_pTreeCtrl.get(); }
  // The editor pane of this tree's own window (a document may show in several windows).
  void SetEditor(CDraloViewEdit* editor) { m_pEditor = editor; }
  CDraloViewEdit* Editor() const;
  // The variable list window; null while none is open.
  CInsertVariableDlg* VariableList() const { return m_pVariableList.get(); }
  QTreeWidget* TreeWidget() const { return m_pTree; }
  int SelectedId() const { return m_nSelectedId; }

  bool m_bScreenPoint = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AddHeaderSection();
  void AddInputSection();
  void AddOutputSection();
  void MarkStrings();
  void OnSelChanged();
  CDraloDoc* Doc() const;
  // The section a slot belongs to: its parent's id at level 1, else its top node's.
  int SectionOfSelection() const;
  bool HasText(int blockId, std::string* applications = nullptr) const;

  QTreeWidget* m_pTree;
  std::unique_ptr<CUTreeCtrl> m_pTreeCtrl;
  format::CFormatTemplate* m_pTemplate = nullptr;
  void ShowVariableList(int section, int blockId);

  format::CDocFormat* m_pFormat = nullptr;
  QPointer<CDraloViewEdit> m_pEditor;
  int m_nSelectedId = -1;
  std::unique_ptr<CInsertVariableDlg> m_pVariableList;

  // The pages live as long as the view, so each sheet opens with what they last showed.
  CFormatUnitsPage m_pageUnits;
  CFormatScalesPage m_pageScales;
  CFormatDefaultsPage m_pageDefaults;
  CDraloExportDefaultsPage m_pageExportDefaults;
  CDraloVariableFlagsPage m_pageFlags;
};
