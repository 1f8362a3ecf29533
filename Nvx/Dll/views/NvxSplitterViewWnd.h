#pragma once
// CNvxSplitterViewWnd: the static grid of panes that fills a splitter view. Panes are made
// only through its own CreateView and carry the control ids 0xE901 + 16 r + c; initial
// sizes (pixels or weights) are applied at the first usable size and again after every
// CreateView; the rows and columns are laid out by NvxSplitterLayoutAxis with 7-pixel bars.
// Every mouse event, the drawing of each split bar and pane activation go to the owning
// splitter view first; what the owner does not take drags the bar.

#include "Nvx/Dll/views/NvxSplitterLayout.h"
#include "platform/ui/winapi/RuntimeClass.h"

#include <QWidget>

#include <functional>
#include <vector>

class CDC;
class CNvxScrollView;
class CNvxSplitterView;
class CNvxHtmlView;

class NVX_API CNvxSplitterViewWnd : public QWidget, public CObject {
  DECLARE_DYNCREATE(CNvxSplitterViewWnd)

 public:
  // The platform's bar thickness (gap) and pane border.
  static constexpr int kGap = 7;
  static constexpr int kBorder = 2;
  // The doubled border by which container panes are grown on every side.
  static constexpr int kContainerBorder = 2;
  // Drawing types of OnDrawSplitter.
  enum : long { splitBar = 1, splitBorder = 3 };

  explicit CNvxSplitterViewWnd(CNvxSplitterView* pOwner = nullptr);
  ~CNvxSplitterViewWnd() override;

  void SetOwnerView(CNvxSplitterView* pOwner) { m_pOwner = pOwner; }
  CNvxSplitterView* GetOwnerView() const { return m_pOwner; }

  // The static grid as a child of parent; FALSE for a grid outside 1..16 or a second call.
  virtual BOOL CreateStatic(QWidget* pParent, UINT nRows, UINT nCols, DWORD dwStyle, UINT nID);
  BOOL IsCreated() const { return m_bCreated; }
  // Makes the pane (row, col) from the class; FALSE (nothing made) without both windows,
  // outside the grid or for a class that makes no window.
  virtual BOOL CreateView(UINT row, UINT col, const CRuntimeClass* pClass, QWidget*& pCreated);

  UINT GetRowCount() const { return static_cast<UINT>(m_rows.size()); }
  UINT GetColumnCount() const { return static_cast<UINT>(m_cols.size()); }
  QWidget* GetPane(int row, int col) const;
  static UINT IdFromRowCol(int row, int col) { return NvxSplitterIdFromRowCol(row, col); }
  BOOL IsChildPane(const QWidget* pWnd, int* pRow, int* pCol) const;
  BOOL IsChildPane(const QWidget* pWnd, UINT* pRow, UINT* pCol) const;

  // FALSE once the window exists; otherwise the pair is replaced or appended.
  BOOL SetInitialRowHeight(UINT row, int value);
  BOOL SetInitialColWidth(UINT col, int value);
  // FALSE without rows; otherwise every row's and column's ideal size from the stored pairs.
  BOOL SetInitialSize(int cx, int cy);

  // The platform's row and column information: current (last laid out) and minimum sizes;
  // Set gives the ideal size.
  void GetRowInfo(int row, int& cur, int& min) const;
  void SetRowInfo(int row, int ideal, int min);
  void GetColumnInfo(int col, int& cur, int& min) const;
  void SetColumnInfo(int col, int ideal, int min);
  int RowIdeal(int row) const { return m_rows.at(row).ideal; }
  int ColumnIdeal(int col) const { return m_cols.at(col).ideal; }

  virtual void RecalcLayout();
  // The bars between columns (vertical bars) and rows (horizontal bars) after the last
  // layout, in client coordinates.
  const std::vector<CRect>& ColumnBars() const { return m_colBars; }
  const std::vector<CRect>& RowBars() const { return m_rowBars; }

  BOOL PartOfDialog() const;
  BOOL PaneIsAlsoNestableView(UINT row, UINT col) const;
  // The first HTML view in the window, searching container views (splitter cells rows
  // then columns, the switched view's selected member, every tab); null when none.
  static CNvxHtmlView* WindowContainsHtmlView(QWidget* pWnd);

  // Pane activation: the owner's focus pane; none while a drag starts.
  virtual QWidget* GetActivePane(UINT* pRow, UINT* pCol);
  virtual void SetActivePane(UINT row, UINT col, QWidget* pWnd);
  // Draws one bar or border, then lets the owner draw on it.
  virtual void OnDrawSplitter(CDC* pDC, long type, const CRect& rect);
  // Moves a dragged bar: the row or column before it takes the pointer's position (0 below
  // its minimum).
  virtual void TrackRowSize(int y, int row);
  virtual void TrackColumnSize(int x, int col);
  // Synchronized scrolling of scroll-view panes: the source pane scrolls by the size; when
  // it has a vertical range (total height beyond its client) the other panes of its row
  // scroll as far vertically, with a horizontal range those of its column horizontally.
  // FALSE for a source that is no pane, or when nothing moved (would move, without
  // bDoScroll).
  virtual BOOL DoScrollBy(QWidget* pView, CSize sizeScroll, BOOL bDoScroll);
  // The same by scroll-bar code word (CNvxScrollView's codes, horizontal in the low byte,
  // vertical in the high byte; thumb codes go to nPos): the source scrolls by the whole
  // word, the other panes of its row by its vertical code, those of its column by its
  // horizontal code.
  virtual BOOL DoScroll(QWidget* pView, UINT nScrollCode, BOOL bDoScroll, UINT nPos = 0);
  // The platform's WM_NOTIFY (wParam: the control id, lParam: its header), which the window
  // layer does not name yet.
  static constexpr UINT kNotifyMessage = 0x004E;
  // A notification of a pane: with a frame above the splitter it is sent on to the frame,
  // whose answer goes to *pResult (TRUE); without one (inside a dialog) it is not handled
  // here (FALSE, *pResult untouched) and goes nowhere else.
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // Every scroll-view pane with a vertical (else a horizontal) range scrolls by three lines
  // (a line is a tenth of the pane) per notch; FALSE when none could.
  BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint point);
  // The pane that receives an activation message (the owner's SetFocusWnd), relayed.
  LRESULT OnMsgPostActivateChildView(WPARAM wParam, LPARAM lParam);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  // Which part of a request a pane follows: the source all of it, the panes of its row the
  // vertical part, those of its column the horizontal part.
  enum class ScrollPart { both, vertical, horizontal };
  // The source pane and, when it has that range, its row and column scroll; FALSE for a
  // source that is no scroll-view pane or when nothing scrolled.
  BOOL ScrollWithPeers(QWidget* pView, const std::function<bool(CNvxScrollView*, ScrollPart)>& scroll);
  // The bar at the point: (true, index) for a column bar, (false, index) for a row bar.
  bool BarAt(const CPoint& point, bool& column, int& index) const;
  CRect CellRect(UINT row, UINT col) const;
  void PlacePanes();

  CNvxSplitterView* m_pOwner = nullptr;
  BOOL m_bInitialSizesApplied = FALSE;
  BOOL m_bTrackingStart = FALSE;
  BOOL m_bCreated = FALSE;
  std::vector<NvxSplitterSizePair> m_initialRows;
  std::vector<NvxSplitterSizePair> m_initialCols;
  std::vector<NvxSplitterCell> m_rows;
  std::vector<NvxSplitterCell> m_cols;
  std::vector<CRect> m_colBars;
  std::vector<CRect> m_rowBars;
  // The bar being dragged: column or row bar and its index, -1 for none.
  bool m_bDragColumn = false;
  int m_nDragBar = -1;
};
