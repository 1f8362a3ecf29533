#pragma once
// The window of an edit document: the format tree on the left (the main window's client
// width / 3.5), the editor at the top right (half the main window's client height) and
// the live sample below it. Opens maximised. Print goes to the pane with the focus (the
// sample or the editor; the editor while the tree has it).

#include <QPointer>

#include "format/editor/DraloViewEdit.h"
#include "format/editor/DraloViewPre.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/View.h"

class QSplitter;
class CDraloViewTree;

class CChildFrame : public platform::ui::ChildFrame {
  Q_OBJECT

 public:
  static constexpr double kTreeWidthDivisor = 3.5;
  static constexpr int kEditorHeightDivisor = 2;

  CChildFrame();

  void OnUpdateFrameTitle() override;
  QSplitter* Splitter() const { return m_wndSplitter; }
  QSplitter* SplitterRight() const { return m_wndSplitterRight; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void CreateClient(CDraloViewTree* tree);
  void FocusPane(int step);
  platform::ui::View* PrintPane() const;

  QSplitter* m_wndSplitter = nullptr;
  QSplitter* m_wndSplitterRight = nullptr;
  // The first pane of each splitter, in pixels, given once the splitter has its size.
  bool m_bShownOnce = false;
  int m_nTreeWidth = 0;
  int m_nEditorHeight = 0;
  QPointer<CDraloViewEdit> m_pEdit;
  QPointer<CDraloViewPre> m_pSample;
};
