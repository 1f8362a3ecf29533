/*
 * Measures list control sizes on a hidden list with one column and one item. A query returns its
 * cached number, or builds the list if needed, switches on the styles of the wanted row variant
 * and reads the size from it. A display change destroys the list and clears the numbers, so the
 * next query measures afresh. A failed measurement gives 0 but is not cached, so it is tried
 * again.
 */
#include "Nvx/Dll/NvxListCtrlMetrics.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

IMPLEMENT_DYNCREATE(CNvxListCtrlMetrics, CObject)

CNvxListCtrlMetrics::CListCtrlHidden CNvxListCtrlMetrics::s_aListCtrlHidden;
// In these five caches -1 means not measured; 0 would not do, as it is the answer for a failure.
int CNvxListCtrlMetrics::s_nHeaderHeight = -1;
int CNvxListCtrlMetrics::s_nRVItemHeight = -1;
int CNvxListCtrlMetrics::s_nRVItemHeightCheck = -1;
int CNvxListCtrlMetrics::s_nRVItemHeightIcon = -1;
int CNvxListCtrlMetrics::s_nRVItemHeightCheckAndIcon = -1;

namespace {

constexpr UINT kHiddenListId = 4711;

// A screen's geometry or resolution changing is the display change of this platform: the
// hidden list hears it as WM_DISPLAYCHANGE.
void watchScreens(HWND hidden) {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  QWidget* window = platform::ui::widgetFromHandle(hidden);
  if (!app || !window) return;
  const auto tell = [hidden] { platform::ui::SendMessage(hidden, WM_DISPLAYCHANGE); };
  for (QScreen* screen : QGuiApplication::screens()) {
    // The hidden list's widget is the context of these connections, so Qt drops them when the
    // widget is destroyed. A rebuilt list can therefore connect again without doubled messages,
    // and none goes to the old handle.
    QObject::connect(screen, &QScreen::geometryChanged, window, tell);
    QObject::connect(screen, &QScreen::logicalDotsPerInchChanged, window, tell);
  }
  QObject::connect(app, &QGuiApplication::primaryScreenChanged, window, tell);
}

}  // namespace

LRESULT CNvxListCtrlMetrics::CListCtrlHidden::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DISPLAYCHANGE) return OnDisplayChange(wParam, lParam);
  return CListCtrl::WindowProc(message, wParam, lParam);
}

LRESULT CNvxListCtrlMetrics::CListCtrlHidden::OnDisplayChange(WPARAM, LPARAM) {
  // The window is destroyed, not just the numbers forgotten, so that the next query builds a list
  // under the new display settings. The C++ object is static and outlives its window.
  DestroyWindow();
  CNvxListCtrlMetrics::Forget();
  return 0;
}

void CNvxListCtrlMetrics::Forget() {
  s_nHeaderHeight = s_nRVItemHeight = s_nRVItemHeightCheck = s_nRVItemHeightIcon = s_nRVItemHeightCheckAndIcon = -1;
}

BOOL CNvxListCtrlMetrics::CreateHiddenListCtrl() {
  // Makes the list only when its window does not exist, which is the case at the first query and
  // after a display change.
  if (platform::ui::IsWindow(s_aListCtrlHidden.GetSafeHwnd())) return TRUE;
  if (!s_aListCtrlHidden.Create(static_cast<DWORD>(WS_CHILD) | static_cast<DWORD>(LVS_REPORT | LVS_SHOWSELALWAYS), RECT{0, 0, 50, 50}, nullptr, kHiddenListId))
    return FALSE;
  s_aListCtrlHidden.SetExtendedStyle(s_aListCtrlHidden.GetExtendedStyle() & ~(LVS_EX_SUBITEMIMAGES | LVS_EX_CHECKBOXES));
  // GetItemRect needs an item to measure, and the report view needs a column for it.
  s_aListCtrlHidden.InsertColumn(0, "Column", LVCFMT_LEFT, 50);
  s_aListCtrlHidden.InsertItem(0, "Item");
  watchScreens(s_aListCtrlHidden.GetSafeHwnd());
  // A program that quits destroys the control with its other windows. When the application
  // object goes without quitting, its widgets can no longer be destroyed safely: the view
  // is let go and kept for the rest of the process.
  static const bool watched = [] {
    // This block runs once per process, while the list may be rebuilt many times; connecting at
    // each build would pile up handlers on the application object.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    QObject::connect(app, &QCoreApplication::aboutToQuit, [] { s_aListCtrlHidden.DestroyWindow(); });
    QObject::connect(app, &QObject::destroyed, [] {
      static QAbstractItemView* kept = nullptr;
      kept = s_aListCtrlHidden.DetachView();
    });
    return true;
  }();
  (void)watched;
  return TRUE;
}

// The cache is passed by reference, so the four row queries share this code and each fills its own
// number. The list stays in the style of the last measurement.
int CNvxListCtrlMetrics::RowHeight(int& cache, DWORD extendedStyles) {
  if (cache != -1) return cache;
  if (!CreateHiddenListCtrl()) return 0;
  // Both variant styles are cleared first, because an earlier query may have left them on: a plain
  // row measured after a check box row would otherwise still have check boxes.
  const DWORD kept = s_aListCtrlHidden.GetExtendedStyle() & ~(LVS_EX_SUBITEMIMAGES | LVS_EX_CHECKBOXES);
  s_aListCtrlHidden.SetExtendedStyle(kept | extendedStyles);
  RECT bounds;
  // Returning before the cache is set leaves it at -1, so the next call measures again.
  if (!s_aListCtrlHidden.GetItemRect(0, &bounds, LVIR_BOUNDS)) return 0;
  cache = bounds.bottom - bounds.top;
  return cache;
}

int CNvxListCtrlMetrics::HeaderHeight() {
  if (s_nHeaderHeight != -1) return s_nHeaderHeight;
  if (!CreateHiddenListCtrl()) return 0;
  QWidget* header = platform::ui::widgetFromHandle(s_aListCtrlHidden.GetHeaderWindow());
  if (!header || !header->parentWidget()) return 0;
  // The size hint is the height the header's parent widget asks for, so the hidden list need not
  // be shown to get it.
  s_nHeaderHeight = header->parentWidget()->sizeHint().height();
  return s_nHeaderHeight;
}

int CNvxListCtrlMetrics::RVItemHeight() { return RowHeight(s_nRVItemHeight, 0); }
int CNvxListCtrlMetrics::RVItemHeightCheck() { return RowHeight(s_nRVItemHeightCheck, LVS_EX_CHECKBOXES); }
int CNvxListCtrlMetrics::RVItemHeightIcon() { return RowHeight(s_nRVItemHeightIcon, LVS_EX_SUBITEMIMAGES); }
int CNvxListCtrlMetrics::RVItemHeightCheckAndIcon() {
  return RowHeight(s_nRVItemHeightCheckAndIcon, LVS_EX_CHECKBOXES | LVS_EX_SUBITEMIMAGES);
}
