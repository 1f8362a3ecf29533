/*
 * Joins the zoom state to a Qt widget: mouse, wheel, keys and scroll bars are turned into drawing
 * coordinates and handed to m_state, and a repaint follows. Mouse and key input goes first to
 * FeedPendingDrag, so a drag waiting to start can take it before the zoom tools do. Resizes and
 * scroll bars coming or going change the client rectangle, from which the transformation is worked
 * out again. Printing lends the same state a page-sized client rectangle between OnPrepareDC and
 * OnEndPrinting, with m_printing holding the scroll bars still meanwhile.
 */
#include "Nvx/Dll/views/NvxZoomView.h"

#include "platform/ui/Cursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QRubberBand>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

IMPLEMENT_DYNAMIC(CNvxZoomView, CNvxView)

CNvxZoomView::CNvxZoomView(QWidget* parent) : CNvxView(parent) {
  m_hBar = new QScrollBar(Qt::Horizontal, this);
  m_vBar = new QScrollBar(Qt::Vertical, this);
  for (QScrollBar* bar : {m_hBar, m_vBar}) {
    // The end is kMax itself, not kMax less a page, so the slider can be pulled past the last full
    // page; ScrollCentre cuts a tracked position back to max - page.
    bar->setRange(0, NVX_ZOOM_SCROLLBAR::kMax);
    bar->hide();
    const bool horizontal = bar == m_hBar;
    // actionTriggered comes from the user's handling of the bar, not from setValue, so
    // UpdateScrollBars does not scroll the view again.
    connect(bar, &QScrollBar::actionTriggered, this, [this, horizontal](int action) { OnScrollAction(horizontal, action); });
  }
  setFocusPolicy(Qt::StrongFocus);
  // The drop target is registered with the window.
  setAcceptDrops(true);
  using platform::ui::CmdUI;
  OnCommand(platform::ui::ID_EDIT_CUT, [this] { OnEditCut(); });
  OnUpdateCommand(platform::ui::ID_EDIT_CUT, [this](CmdUI& ui) { OnUpdateEditCut(&ui); });
  OnCommand(platform::ui::ID_EDIT_COPY, [this] { OnEditCopy(); });
  OnUpdateCommand(platform::ui::ID_EDIT_COPY, [this](CmdUI& ui) { OnUpdateEditCopy(&ui); });
  OnCommand(platform::ui::ID_EDIT_PASTE, [this] { OnEditPaste(); });
  OnUpdateCommand(platform::ui::ID_EDIT_PASTE, [this](CmdUI& ui) { OnUpdateEditPaste(&ui); });
}

CNvxZoomView::~CNvxZoomView() {
  platform::ui::DestroyCursor(m_hZoomInCursor);
  platform::ui::DestroyCursor(m_hZoomOutCursor);
}

CNvxRectD CNvxZoomView::ClientRectOfWindow() const {
  // isVisibleTo(this) also answers rightly while the view itself is still hidden, when isVisible
  // would be false for both bars.
  const int w = width() - (m_vBar->isVisibleTo(this) ? m_vBar->sizeHint().width() : 0);
  const int h = height() - (m_hBar->isVisibleTo(this) ? m_hBar->sizeHint().height() : 0);
  return CNvxRectD(0, 0, std::max(w, 0), std::max(h, 0));
}

void CNvxZoomView::GetClientRectLP(CNvxRectD& rect) const {
  rect = m_state.GetClientRectDP();
  m_state.DPtoLP(rect);
}

void CNvxZoomView::GetDrawingRectLP(CNvxRectD& rect) const {
  rect = m_state.GetDrawingRectDP();
  m_state.DPtoLP(rect);
}

BOOL CNvxZoomView::DPtoLP(int x, int y, CNvxPointD& p) const {
  p = {static_cast<double>(x), static_cast<double>(y)};
  return m_state.DPtoLP(p);
}

BOOL CNvxZoomView::LPtoDP(double x, double y, CPoint& p) const {
  CNvxPointD lp{x, y};
  if (!m_state.LPtoDP(lp)) return FALSE;
  p = NvxToCPoint(lp);
  return TRUE;
}

void CNvxZoomView::DrawRectDP(QPainter* painter, int l, int t, int r, int b) const {
  if (!painter) return;
  const QPoint points[] = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
  painter->drawPolyline(points, 5);
}

void CNvxZoomView::DrawRectDP(QPainter* painter, const CNvxRectD& rect) const { DrawRectDP(painter, rect.ToCRect()); }

void CNvxZoomView::DrawRectLP(QPainter* painter, CNvxRectD rect) const {
  if (m_state.LPtoDP(rect)) DrawRectDP(painter, rect);
}

void CNvxZoomView::DrawSegmentDP(QPainter* painter, const CNvxSegmentD& segment) const {
  if (!painter) return;
  const CPoint a = NvxToCPoint({segment.x1, segment.y1}), b = NvxToCPoint({segment.x2, segment.y2});
  painter->drawLine(a.x, a.y, b.x, b.y);
}

void CNvxZoomView::DrawSegmentLP(QPainter* painter, CNvxSegmentD segment) const {
  if (m_state.LPtoDP(segment)) DrawSegmentDP(painter, segment);
}

// segment comes in as LP and leaves as the DP segment drawn, clipped where needed; clip is in DP.
// FALSE means nothing was drawn, though segment may have been converted by then.
BOOL CNvxZoomView::DrawSegmentLP(QPainter* painter, const CNvxRectD& clip, CNvxSegmentD& segment) const {
  if (!m_state.LPtoDP(segment)) return FALSE;
  // Two ends outside do not rule out a visible part, since the segment can still cross the
  // rectangle, so ClipToRect decides.
  if (!clip.PtInRect(segment.x1, segment.y1) || !clip.PtInRect(segment.x2, segment.y2)) {
    CNvxSegmentD clipped;
    if (!segment.ClipToRect(clip, clipped)) return FALSE;
    segment = clipped;
  }
  DrawSegmentDP(painter, segment);
  return TRUE;
}

BOOL CNvxZoomView::SetTotalExt(const CNvxRectD& rect) {
  const BOOL ok = m_state.SetTotalExt(rect);
  if (ok) update();
  return ok;
}

void CNvxZoomView::SetZoomMode(enmZoomMode mode) {
  if (mode == m_zoomMode) return;
  m_zoomMode = mode;
  OnSetCursor();
}

BOOL CNvxZoomView::SetZoomCursor(HINSTANCE module, UINT zoomInCursorId, UINT zoomOutCursorId) {
  if (!module) return FALSE;
  platform::ui::DestroyCursor(m_hZoomInCursor);
  platform::ui::DestroyCursor(m_hZoomOutCursor);
  m_hZoomInCursor = platform::ui::LoadCursor(module, zoomInCursorId);
  m_hZoomOutCursor = platform::ui::LoadCursor(module, zoomOutCursorId);
  // Qt asks for no cursor on every move: a tool in use shows its new cursor now.
  OnSetCursor();
  return m_hZoomInCursor && m_hZoomOutCursor;
}

void CNvxZoomView::OnSetCursor() {
  if (m_zoomMode == ZoomModeIn || m_zoomMode == ZoomModeOut) {
    // A tool whose cursor is not loaded leaves the current cursor as it is; it does not fall back
    // to the default.
    if (HCURSOR tool = m_zoomMode == ZoomModeIn ? m_hZoomInCursor : m_hZoomOutCursor)
      setCursor(platform::ui::qtCursorOf(tool));
    return;
  }
  unsetCursor();
}

BOOL CNvxZoomView::SetClientFrameDP(int left, int top, int right, int bottom) {
  return m_state.SetClientFrameDP(left, top, right, bottom);
}

BOOL CNvxZoomView::CenterOnPointLP(CNvxPointD point, BOOL allowOutside) {
  const BOOL ok = m_state.CenterOnPointLP(point, allowOutside);
  update();
  return ok;
}

BOOL CNvxZoomView::CenterOnPointDP(const CPoint& point, BOOL allowOutside) {
  CNvxPointD p;
  if (!DPtoLP(point.x, point.y, p)) return FALSE;
  return CenterOnPointLP(p, allowOutside);
}

BOOL CNvxZoomView::DoZoomInLP(const CNvxPointD& point, double factor) {
  const BOOL ok = m_state.DoZoomInLP(point, factor);
  update();
  return ok;
}

BOOL CNvxZoomView::DoZoomInLP(const CNvxRectD& rect) {
  const BOOL ok = m_state.DoZoomInLP(rect);
  update();
  return ok;
}

BOOL CNvxZoomView::DoZoomInDP(const CPoint& point, double factor) {
  CNvxPointD p;
  if (!DPtoLP(point.x, point.y, p)) return FALSE;
  return DoZoomInLP(p, factor);
}

BOOL CNvxZoomView::DoZoomInDP(const CRect& rect) {
  CNvxRectD r(rect);
  if (!m_state.DPtoLP(r)) return FALSE;
  return DoZoomInLP(r);
}

BOOL CNvxZoomView::DoZoomOutLP(const CNvxPointD& point, double factor) { return DoZoomInLP(point, -factor); }

BOOL CNvxZoomView::DoZoomOutDP(const CPoint& point, double factor) {
  CNvxPointD p;
  if (!DPtoLP(point.x, point.y, p)) return FALSE;
  return DoZoomOutLP(p, factor);
}

BOOL CNvxZoomView::DoZoomFull() { return DoZoomInLP(m_state.GetTotalExt()); }

// SetNewZoomExt makes the extent being left the previous one, so calling this twice returns to
// where it began. It takes its rectangle by value, so overwriting m_rectPrev there does not
// disturb the argument.
BOOL CNvxZoomView::DoZoomPrev() { return DoZoomInLP(m_state.GetPrevZoomExt()); }

BOOL CNvxZoomView::RestoreZoom() {
  const BOOL ok = m_state.RestoreZoom();
  update();
  return ok;
}

void CNvxZoomView::UpdateScrollBars() {
  // While printing, the state holds the page's client rectangle, which says nothing about the
  // window's bars. The second flag stops a nested call while bars are being shown or hidden.
  if (m_printing || m_updatingBars) return;
  m_updatingBars = true;
  const bool hadH = m_hBar->isVisibleTo(this), hadV = m_vBar->isVisibleTo(this);
  const struct {
    QScrollBar* bar;
    NVX_ZOOM_SCROLLBAR state;
  } bars[] = {{m_vBar, m_state.VerticalBar()}, {m_hBar, m_state.HorizontalBar()}};
  for (const auto& b : bars) {
    const QSignalBlocker block(b.bar);
    if (!b.state.visible) {
      b.bar->hide();
      continue;
    }
    b.bar->setPageStep(b.state.page);
    b.bar->setValue(b.state.pos);
    b.bar->show();
  }
  // Cleared before FollowClientSize, which can change the transformation, so that a bar update
  // arising from it is not dropped.
  m_updatingBars = false;
  // A bar that came or went changes the client area, as WM_SIZE did.
  if (hadH != m_hBar->isVisibleTo(this) || hadV != m_vBar->isVisibleTo(this)) FollowClientSize();
}

void CNvxZoomView::FollowClientSize() {
  const int bw = m_vBar->sizeHint().width(), bh = m_hBar->sizeHint().height();
  const CNvxRectD client = ClientRectOfWindow();
  // The bars are placed even when the client area is unchanged. Each ends where the other begins:
  // in a view 400 wide with a visible vertical bar of 16 the horizontal one is 384 wide.
  m_vBar->setGeometry(width() - bw, 0, bw, static_cast<int>(client.bottom));
  m_hBar->setGeometry(0, height() - bh, static_cast<int>(client.right), bh);
  // Stops the exchange with UpdateScrollBars once the size has settled.
  if (client.IsEqual(m_state.GetClientRectDP())) return;
  m_state.SetClientRectDP(client);
  if (client.right > 0 && client.bottom > 0 && !m_state.GetTotalExt().IsEmpty()) m_state.DetermineTrf2D();
  update();
}

void CNvxZoomView::OnScrollAction(bool horizontal, int action) {
  QScrollBar* bar = horizontal ? m_hBar : m_vBar;
  NvxScrollCode code = NvxScrollCode::Other;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: code = NvxScrollCode::LineBack; break;
    case QAbstractSlider::SliderSingleStepAdd: code = NvxScrollCode::LineForward; break;
    case QAbstractSlider::SliderPageStepSub: code = NvxScrollCode::PageBack; break;
    case QAbstractSlider::SliderPageStepAdd: code = NvxScrollCode::PageForward; break;
    case QAbstractSlider::SliderMove: code = NvxScrollCode::ThumbTrack; break;
    // A jump to either end has no code of its own; the slider position already stands at that end
    // and is applied as a thumb position.
    case QAbstractSlider::SliderToMinimum:
    case QAbstractSlider::SliderToMaximum: code = NvxScrollCode::ThumbPosition; break;
    default: return;
  }
  // sliderPosition, not value: Qt sends actionTriggered after moving the slider but before the
  // value follows.
  m_state.Scroll(horizontal, code, bar->sliderPosition(), bar->sliderPosition(), bar->pageStep(), bar->maximum());
  update();
}

void CNvxZoomView::OnInitialUpdate() {
  CNvxView::OnInitialUpdate();
  if (!m_state.GetZoomExt().IsEmpty() && !m_state.GetClientRectDP().IsEmpty()) m_state.DetermineTrf2D();
}

void CNvxZoomView::resizeEvent(QResizeEvent* event) {
  CNvxView::resizeEvent(event);
  FollowClientSize();
}

namespace {

CNvxZoomDragSource::eInput buttonInput(Qt::MouseButton button) {
  return button == Qt::LeftButton || button == Qt::RightButton ? CNvxZoomDragSource::InputLeftOrRightButton
                                                                : CNvxZoomDragSource::InputOtherButton;
}

}  // namespace

void CNvxZoomView::mousePressEvent(QMouseEvent* event) {
  // A drag waiting to start has first call on the input; what it takes reaches neither the base
  // class nor the zoom tools.
  if (FeedPendingDrag(buttonInput(event->button()), event->globalPosition().toPoint())) {
    event->accept();
    return;
  }
  CNvxView::mousePressEvent(event);
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton && m_zoomMode == ZoomModeIn) {
    if (!m_band) m_band = new QRubberBand(QRubberBand::Rectangle, this);
    m_bandOrigin = at;
    m_band->setGeometry(QRect(at, QSize()));
    m_band->show();
    m_tracking = true;
  } else if (event->button() == Qt::RightButton && m_zoomMode != ZoomModeOff) {
    // Leaves the tool in use; ZoomModeOff is excluded so that a right click does not switch
    // zooming on.
    SetZoomMode(ZoomModeNormal);
  }
}

void CNvxZoomView::mouseMoveEvent(QMouseEvent* event) {
  if (FeedPendingDrag(CNvxZoomDragSource::InputMove, event->globalPosition().toPoint())) {
    event->accept();
    return;
  }
  CNvxView::mouseMoveEvent(event);
  if (m_tracking && m_band) m_band->setGeometry(QRect(m_bandOrigin, event->position().toPoint()).normalized());
}

void CNvxZoomView::mouseReleaseEvent(QMouseEvent* event) {
  if (FeedPendingDrag(buttonInput(event->button()), event->globalPosition().toPoint())) {
    event->accept();
    return;
  }
  CNvxView::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  // The flag and not the mode decides, so a band is finished and hidden even if the mode changed
  // while the button was down.
  if (m_tracking) {
    m_tracking = false;
    if (m_band) m_band->hide();
    const CRect band(m_bandOrigin.x(), m_bandOrigin.y(), at.x(), at.y());
    if (NvxZoomBandIsRectangle(band)) {
      CRect r = band;
      r.NormalizeRect();
      DoZoomInDP(r);
    } else {
      // A click zooms about the point where the button went down, not where it came up.
      DoZoomInDP(CPoint(m_bandOrigin.x(), m_bandOrigin.y()), 0.1);
    }
  } else if (m_zoomMode == ZoomModeOut) {
    DoZoomOutDP(CPoint(at.x(), at.y()), 0.1);
  }
}

void CNvxZoomView::wheelEvent(QWheelEvent* event) {
  if (FeedPendingDrag(CNvxZoomDragSource::InputMove, event->globalPosition().toPoint())) {
    event->accept();
    return;
  }
  // The centre stays put: an upward turn shows 95 percent of the width and height, a downward one
  // 105.
  if (m_zoomMode != ZoomModeOff) DoZoomInLP(m_state.GetZoomExt().Center(), event->angleDelta().y() > 0 ? 0.05 : -0.05);
  event->accept();
}

void CNvxZoomView::keyPressEvent(QKeyEvent* event) {
  const auto keyInput = event->key() == Qt::Key_Escape ? CNvxZoomDragSource::InputEscape : CNvxZoomDragSource::InputOtherKey;
  // A key event carries no position, so the pointer's is asked for.
  if (FeedPendingDrag(keyInput, QCursor::pos())) {
    event->accept();
    return;
  }
  CNvxView::keyPressEvent(event);
  if (m_zoomMode == ZoomModeOff) return;
  CNvxPointD c = m_state.GetZoomExt().Center();
  CNvxRectD drawing;
  GetDrawingRectLP(drawing);
  const double line = m_state.GetScaleLine();
  switch (event->key()) {
    // With the scale at 0.025 a drawing area 200 wide moves by 5. FALSE refuses a centre outside
    // the total extent, where the scroll bars pass TRUE and may go further.
    case Qt::Key_Left: c.x -= drawing.Width() * line, CenterOnPointLP(c, FALSE); break;
    case Qt::Key_Right: c.x += drawing.Width() * line, CenterOnPointLP(c, FALSE); break;
    case Qt::Key_Up: c.y -= drawing.Height() * line, CenterOnPointLP(c, FALSE); break;
    case Qt::Key_Down: c.y += drawing.Height() * line, CenterOnPointLP(c, FALSE); break;
    case Qt::Key_Plus: DoZoomInLP(c, 0.1); break;
    case Qt::Key_Minus: DoZoomOutLP(c, 0.1); break;
    case Qt::Key_Home: DoZoomFull(); break;
    case Qt::Key_Backspace: DoZoomPrev(); break;
    case Qt::Key_Escape: SetZoomMode(ZoomModeNormal); break;
    default: break;
  }
}

BOOL CNvxZoomView::GetBitmapFromClientRect(QImage& image) {
  const CNvxRectD client = ClientRectOfWindow();
  // Two pixels are left out at the left and top, so a client of 100 by 80 gives 98 by 78; two or
  // fewer would leave nothing to grab.
  if (client.right <= 2 || client.bottom <= 2) return FALSE;
  const QRect area(2, 2, static_cast<int>(client.right) - 2, static_cast<int>(client.bottom) - 2);
  image = grab(area).toImage();
  return !image.isNull();
}


bool CNvxZoomView::OnPreparePrinting(platform::ui::PrintInfo& info) {
  info.SetMinPage(1);
  info.SetMaxPage(1);
  return true;
}

void CNvxZoomView::OnBeginPrinting(QPainter& painter, platform::ui::PrintInfo& info) {
  CNvxView::OnBeginPrinting(painter, info);
  info.SetMinPage(1);
  info.SetMaxPage(1);
}

void CNvxZoomView::OnPrepareDC(QPainter& painter, platform::ui::PrintInfo* info) {
  CNvxView::OnPrepareDC(painter, info);
  if (!info || !info->m_pPrinter) return;
  const int dpi = info->m_pPrinter->resolution();
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (dpi <= 0 || !screen) return;
  m_printing = true;
  QRect r(QPoint(0, 0), screen->geometry().size());
  const int horz = info->m_rectDraw.width(), vert = info->m_rectDraw.height();
  // Compares whole inches: 4800 by 6600 dots at 600 dpi is 8 by 11, portrait. On a 1920 by 1080
  // screen the window is then turned to 1080 by 1920.
  const bool pageLandscape = horz / dpi > vert / dpi;
  const bool screenLandscape = r.width() > r.height();
  const bool turned = pageLandscape != screenLandscape;
  if (turned) r = QRect(0, 0, r.height(), r.width());
  painter.setWindow(r);
  painter.setViewport(0, 0, horz, vert);
  // The turned example gets margins of 54 and 96, a client of (54, 96, 1026, 1824); the upper and
  // lower margins hold header and footer.
  const double f = turned ? 0.05 : 0.075;
  CNvxRectD client(0, 0, r.width(), r.height());
  client.Deflate(f * r.width(), f * r.height());
  m_state.SetClientRectDP(client);
  m_state.DetermineTrf2D();
}

void CNvxZoomView::OnPrint(QPainter& painter, platform::ui::PrintInfo& info) {
  OnDraw(painter);
  const QRect page = painter.window();
  const CNvxRectD& client = m_state.GetClientRectDP();
  const int left = static_cast<int>(client.left), right = static_cast<int>(client.right);
  // With a client from 96 to 1824 in a window 1920 high, the header runs from 0 to 95 and the
  // footer from 1824 to 1919, outside the drawing area.
  OnPrintHeader(&painter, CRect(left, page.top(), right, static_cast<int>(client.top) - 1));
  OnPrintFooter(&painter, CRect(left, static_cast<int>(client.bottom), right, page.top() + page.height() - 1));
}

void CNvxZoomView::OnEndPrinting(QPainter& painter, platform::ui::PrintInfo& info) {
  // Cleared before the transformation is worked out again, so bar updates are possible from here
  // on. Printing changed the client rectangle but not the zoom extent, so measuring the window
  // brings the same view back.
  m_printing = false;
  m_state.SetClientRectDP(ClientRectOfWindow());
  m_state.DetermineTrf2D();
  CNvxView::OnEndPrinting(painter, info);
  update();
}
