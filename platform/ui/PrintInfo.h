#pragma once
// What a print run tells the view about the page being printed (CPrintInfo).

#include <QRect>
#include <functional>

class QPrinter;

namespace platform::ui {

struct PrintInfo {
  static constexpr int kUnknownMaxPage = 0xFFFF;

  QPrinter* m_pPrinter = nullptr;
  bool m_bPreview = false;
  bool m_bDirect = false;  // print without the print dialog
  bool m_bContinuePrinting = true;
  int m_nCurPage = 1;
  QRect m_rectDraw;  // the printable area of the page, in device pixels
  // Asked by a preparation that grows with the view's rows (laying out every row) between
  // its pieces: the window's events are served (the status window drawn, its Cancel heard);
  // false once the user cancelled, and the preparation then fails.
  std::function<bool()> m_goOnPreparing = [] { return true; };

  void SetMinPage(int page) { minPage_ = page; }
  void SetMaxPage(int page) { maxPage_ = page; }
  int GetMinPage() const { return minPage_; }
  int GetMaxPage() const { return maxPage_; }

 private:
  int minPage_ = 1;
  int maxPage_ = kUnknownMaxPage;
};

}  // namespace platform::ui
