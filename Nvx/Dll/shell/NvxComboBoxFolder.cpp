/*
 * Paints a closed combo box for one folder and opens a folder tree beside it in a tool window. The
 * first drop makes that window and its tree; later drops show the same ones again. The tree
 * answers with two window messages to the field's handle, which refresh the icon and name kept for
 * painting and can close the popup. Drop(TRUE) also puts an event filter on the surrounding
 * top-level window, and Drop(FALSE) takes it off.
 */
#include "Nvx/Dll/shell/NvxComboBoxFolder.h"

#include "Nvx/Dll/NvxMessages.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>

CNvxComboBoxFolder::CNvxComboBoxFolder(QWidget* parent, TreeFactory factory)
    : QWidget(parent), m_factory(std::move(factory)) {
  setFocusPolicy(Qt::StrongFocus);
  const HWND hwnd = platform::ui::windowHandle(this);
  platform::ui::setMessageHandler(hwnd, WM_NVX_TREECTRL_FOLDER_SELECTIONCHANGED, [this](WPARAM wParam, LPARAM) {
    OnTreeCtrlSelectionChanged(wParam);
    return LRESULT{0};
  });
  platform::ui::setMessageHandler(hwnd, WM_NVX_TREECTRL_LCLICKED_ON_SELECTED, [this](WPARAM, LPARAM) {
    OnTreeCtrlLClickedOnSelected();
    return LRESULT{0};
  });
}

CNvxComboBoxFolder::~CNvxComboBoxFolder() {
  // The popup is deleted in this destructor and not left to QWidget's, which removes children only
  // after this class's own members are gone.
  UnhookParent();
  delete m_pPopup;  // a child of the field; it owns the tree
  m_pPopup = nullptr;
  m_pTree = nullptr;
}

CNvxTreeCtrlFolders* CNvxComboBoxFolder::GetTreeCtrlFolders() {
  if (!m_pPopup) {
    // A borderless window of the field's own (so of its dialog's, which a modal run leaves
    // open to it, as it blocks every window of others); hidden, never destroyed, when it
    // closes.
    m_pPopup = new QWidget(this, Qt::Tool | Qt::FramelessWindowHint);
    m_pPopup->resize(0, 0);
  }
  if (!m_pTree) {
    m_pTree = m_factory ? m_factory(m_pPopup) : new CNvxTreeCtrlFolders(m_pPopup);
    // A factory is free to ignore the parent it is handed; this makes the popup the tree's owner
    // either way, so deleting the popup takes the tree along.
    m_pTree->setParent(m_pPopup);
    m_pTree->SetShowContextMenu(FALSE);
    platform::ui::SetDlgCtrlID(platform::ui::windowHandle(m_pTree), kTreeId);
    m_pTree->installEventFilter(this);
  }
  return m_pTree;
}

void CNvxComboBoxFolder::EnsureTreeCtrlWindowCreated() {
  CNvxTreeCtrlFolders* tree = GetTreeCtrlFolders();
  if (m_bFilled) return;
  // Registered before the filling, so a selection made during it can already reach the field. A
  // fill that returns FALSE leaves m_bFilled unset, and the next drop tries again.
  tree->AddItemNotification(platform::ui::windowHandle(this));
  m_bFilled = tree->DisplayFolders();
}

// QRect::bottom() is the last row inside, hence the steps of one. On a screen 1080 high, a field
// 24 high at y 900 gives a popup 360 high from 924 to 1284; that passes 1080, so it moves to rows
// 540 to 899, ending just above the field.
QRect CNvxComboBoxFolder::PopupRect(const QRect& control, int screenHeight) {
  QRect popup(control.left(), control.bottom() + 1, control.width(), screenHeight / 3);
  if (popup.bottom() + 1 > screenHeight) popup.moveBottom(control.top() - 1);
  return popup;
}

BOOL CNvxComboBoxFolder::IsDropped() const { return m_pPopup && m_pPopup->isVisible(); }

void CNvxComboBoxFolder::Drop(BOOL bDrop) {
  if (!bDrop) {
    if (m_pPopup) m_pPopup->hide();
    UnhookParent();
    return;
  }
  EnsureTreeCtrlWindowCreated();
  HookParent();
  const QRect control(mapToGlobal(QPoint(0, 0)), size());
  const QScreen* display = screen() ? screen() : QApplication::primaryScreen();
  const int screenHeight = display ? display->geometry().height() : 0;
  const QRect popup = PopupRect(control, screenHeight);
  m_pPopup->setGeometry(popup);
  m_pPopup->show();
  m_pTree->setGeometry(0, 0, popup.width(), popup.height());
  m_pTree->show();
  if (const HTREEITEM selected = m_pTree->Items().GetSelectedItem()) m_pTree->scrollToItem(selected);
  m_pTree->setFocus();
}

void CNvxComboBoxFolder::ShowTreeCtrlFolders() { Drop(IsDropped() ? FALSE : TRUE); }

void CNvxComboBoxFolder::OnTreeCtrlSelectionChanged(WPARAM how) {
  m_iconSelected = m_pTree ? m_pTree->GetFolderIconNormal() : QIcon();
  m_strFolderSelected = m_pTree ? m_pTree->GetFolderDisplayName() : std::string();
  update();
  if (how == TVC_BYMOUSE) {
    Drop(FALSE);
    setFocus();
  }
}

// A click on the folder already selected changes no selection, so it needs a notice of its own;
// there is no new icon or name to fetch.
void CNvxComboBoxFolder::OnTreeCtrlLClickedOnSelected() {
  Drop(FALSE);
  setFocus();
}

void CNvxComboBoxFolder::mousePressEvent(QMouseEvent* event) {
  // Taken here: passed on, the click would reach the parent, whose hook shuts the popup.
  event->accept();
  setFocus();
  ShowTreeCtrlFolders();
}

void CNvxComboBoxFolder::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) {
    ShowTreeCtrlFolders();
    return;
  }
  QWidget::keyPressEvent(event);
}

void CNvxComboBoxFolder::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  // The focus going into the popup's tree keeps it open.
  const QWidget* focus = QApplication::focusWidget();
  if (m_pPopup && !(focus && m_pPopup->isAncestorOf(focus))) Drop(FALSE);
}

void CNvxComboBoxFolder::HookParent() {
  QWidget* parentWindow = window();
  // window() gives the field itself when no window surrounds it, and then there is nothing to
  // hook. A hook already held is kept, so repeated drops install one filter.
  if (m_hookedParent || !parentWindow || parentWindow == this) return;
  parentWindow->installEventFilter(this);
  m_hookedParent = parentWindow;
}

void CNvxComboBoxFolder::UnhookParent() {
  if (m_hookedParent) m_hookedParent->removeEventFilter(this);
  m_hookedParent = nullptr;
}

bool CNvxComboBoxFolder::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_pTree && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
      Drop(FALSE);
      setFocus();
      return true;
    }
  }
  if (watched == m_hookedParent) {
    const QEvent::Type type = event->type();
    const bool altKey = type == QEvent::KeyPress && (static_cast<QKeyEvent*>(event)->modifiers() & Qt::AltModifier);
    // This only hides the popup; the hook stays, and the next Drop(TRUE) keeps using it. The event
    // still goes on to the window.
    if (type == QEvent::MouseButtonPress || type == QEvent::NonClientAreaMouseButtonPress || altKey)
      if (m_pPopup) m_pPopup->hide();
  }
  return QWidget::eventFilter(watched, event);
}

void CNvxComboBoxFolder::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOptionComboBox option;
  option.initFrom(this);
  option.editable = false;
  option.currentText = platform::text::shownFileName(m_strFolderSelected);
  option.currentIcon = m_iconSelected;
  option.iconSize = QSize(16, 16);
  style()->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, this);
  // CC_ComboBox draws the frame and arrow; the icon and text need this second call.
  style()->drawControl(QStyle::CE_ComboBoxLabel, &option, &painter, this);
}
