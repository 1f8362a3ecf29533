/*
 * Runs the About dialog with two modules: the template comes from the library, the version values
 * and icon from m_hInstVersion. The constructor and the Show methods may act before any window
 * exists, so they leave their choices in members, which OnInitDialog applies. OnInitDialog also
 * records the template's layout, and later calls move buttons and text areas by those records.
 * WindowProc sends paint, mouse, command and posted key messages to the virtual handlers. Once
 * OpenPuzzle has run, m_bPuzzleActive turns mouse and arrow keys over to the puzzle and keeps the
 * hover animation from starting.
 */
#include "Nvx/Dll/dialogs/NvxDialogAbout.h"

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/NvxTextFit.h"
#include "Nvx/Dll/dialogs/NvxAboutLayout.h"
#include "Nvx/Dll/dialogs/NvxAboutPictures.h"
#include "maker/qv32220/VersionInfo.h"
#include "platform/fs/AnsiPath.h"
#include "platform/process/Launch.h"
#include "platform/registry/Registry.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Window.h"
#include "platform/ui/winapi/InputState.h"
#include "platform/fs/FileFromText.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

IMPLEMENT_DYNCREATE(CNvxDialogAbout, CNvxDialog)

namespace ui = platform::ui;
namespace text = platform::text;

namespace {

constexpr const char* kMsInfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSInfo";
constexpr std::size_t kMaxPath = 260;
constexpr UINT kFrameIntervalMs = 100;
constexpr std::uint32_t kPuzzleShuffleMoves = 1000;
// The hot areas in the picture's reference pixels (right and bottom exclusive).
const QRect kAnimationHotArea(QPoint(13, 141), QPoint(86, 173));
const QRect kPuzzleHotArea(QPoint(52, 293), QPoint(83, 301));
// Each of these labels carries in its template text the name of the version value it shows;
// OnInitDialog looks that name up and replaces it.
constexpr UINT kVersionFields[] = {CNvxDialogAbout::IDC_LEGAL_COPYRIGHT, CNvxDialogAbout::IDC_COMPANY_NAME,
                                   CNvxDialogAbout::IDC_FILE_DESCRIPTION, CNvxDialogAbout::IDC_PRODUCT_VERSION,
                                   CNvxDialogAbout::IDC_SPECIAL_BUILD, CNvxDialogAbout::IDC_COMMENTS,
                                   CNvxDialogAbout::IDC_LEGAL_TRADEMARKS};
// The order is shared by index with the flags in OnInitDialog, with m_rcButtonSlots and with the
// arrays in ArrangeButtons, so a change here must be made there too.
constexpr UINT kOptionalButtons[] = {CNvxDialogAbout::IDC_SYSTEM_INFO, CNvxDialogAbout::IDC_VERSION_INFO,
                                     CNvxDialogAbout::IDC_SUPPORT};
constexpr int kVersionValueChars = 1024;

// 0 stands for "not an arrow key", which none of the four codes equals.
int virtualKeyOfArrow(int key) {
  switch (key) {
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Right: return VK_RIGHT;
    default: return 0;
  }
}

}  // namespace

// The puzzle's keyboard: the arrow keys of the dialog are told to it as well (posted), every
// key goes on as it came. A filter of the dialog's own window sees each key once: the keys
// its controls leave reach the dialog, and none of its controls keeps an arrow key. It is
// the dialog's child, so it goes with it.
class CNvxDialogAbout::KeyHook : public QObject {
 public:
  // The dialog as parent gives the hook its lifetime, and the filter is installed on the dialog
  // alone.
  explicit KeyHook(CNvxDialogAbout& dialog) : QObject(&dialog), m_dialog(dialog) { dialog.installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &m_dialog || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
      return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const int vk = virtualKeyOfArrow(key->key());
    if (!vk) return false;
    // Key data as the system gives it: repeat count 1, bit 30 the previous state, bit 31 up.
    LPARAM data = 1;
    // A first press gives 0x00000001, an automatic repeat 0x40000001 and a release 0xC0000001;
    // OnKeyEE tells them apart by these upper bits.
    if (key->isAutoRepeat() || event->type() == QEvent::KeyRelease) data |= LPARAM(1) << 30;
    if (event->type() == QEvent::KeyRelease) data |= LPARAM(1) << 31;
    // Posting lets the key finish its normal way through the dialog before WindowProc receives
    // this message and calls OnKeyEE.
    ui::PostMessage(m_dialog.GetSafeHwnd(), WM_NVX_KEYDOWN_EE, static_cast<WPARAM>(vk), data);
    return false;
  }

 private:
  CNvxDialogAbout& m_dialog;
};

// The puzzle object exists from the start, so m_pPuzzle can be used without a null test; it gets a
// window only in OpenPuzzle.
CNvxDialogAbout::CNvxDialogAbout(HINSTANCE module)
    : CNvxDialog(IDD, nullptr), m_hInstVersion(module), m_pPuzzle(std::make_unique<CPuzzleWnd>()) {
  namespace reg = platform::registry;
  const std::optional<std::string> path = reg::readString(reg::Hive::LocalMachine, kMsInfoKey, "Path");
  // A path of 259 bytes is kept; one of 260 or more counts as missing, which leaves the member
  // empty and the System Info button disabled.
  if (path && path->size() < kMaxPath) m_strMsInfoPath = *path;
  m_strAppName = text::toGbk(QCoreApplication::applicationName());
}

CNvxDialogAbout::~CNvxDialogAbout() {
  // The hook goes first, while the dialog it refers to is still a whole CNvxDialogAbout. The
  // QPointer is null if no puzzle was opened or the hook is already gone, and deleting null does
  // nothing.
  delete m_pKeyHook.data();
  DestroyIcon(m_hIcon);
  m_hIcon = nullptr;
}

// The argument names the module whose data is shown, unlike in the base class, where it names the
// template's module. A null argument keeps the module given earlier.
int CNvxDialogAbout::DoModal(HINSTANCE module) {
  if (module) m_hInstVersion = module;
  if (!m_hInstVersion) return -1;
  return CNvxDialog::DoModal(NvxGetNvxResourceHandle());
}

QRect CNvxDialogAbout::FieldRect(UINT id) const {
  QWidget* field = GetDlgItem(static_cast<int>(id));
  return field ? field->geometry() : QRect();
}

// Moves only the top edge; the bottom stays. A field at top 100 with height 40, set to top 60,
// gets height 100 + 40 - 60 = 80 and still ends at 140.
void CNvxDialogAbout::SetFieldTop(UINT id, int top) {
  if (QWidget* field = GetDlgItem(static_cast<int>(id))) {
    const QRect place = field->geometry();
    field->setGeometry(place.left(), top, place.width(), place.top() + place.height() - top);
  }
}

// Moves only the bottom edge, given as top plus height. A field at top 60 with bottom 140 gets
// height 80.
void CNvxDialogAbout::SetFieldBottom(UINT id, int bottom) {
  if (QWidget* field = GetDlgItem(static_cast<int>(id))) {
    const QRect place = field->geometry();
    field->setGeometry(place.left(), place.top(), place.width(), bottom - place.top());
  }
}

bool CNvxDialogAbout::OnInitDialog() {
  HINSTANCE pictures = NvxAboutPictureModule();
  // Releases the icon of an earlier run of the same object before a new one is loaded.
  DestroyIcon(m_hIcon);
  m_hIcon = nullptr;
  unsigned iconId = 0;
  // Without a module or an icon resource m_hIcon stays null, and OnPaint then draws no icon.
  if (m_hInstVersion && m_hInstVersion->firstResourceId(ui::ResourceType::Icon, iconId))
    m_hIcon = ui::LoadIcon(m_hInstVersion, iconId);
  // This control only marks a place: its corner is kept for OnPaint, which draws the icon itself,
  // and the control is removed.
  if (QWidget* marker = GetDlgItem(IDC_ICON)) {
    m_ptIcon = marker->geometry().topLeft();
    ui::DestroyWindow(ui::windowHandle(marker));
  }
  // A title in m_strTitle replaces the template's caption; either way a space and the application
  // name follow.
  setWindowTitle((m_strTitle.empty() ? windowTitle() : text::fromGbk(m_strTitle)) + QLatin1Char(' ') +
                 text::fromGbk(m_strAppName));

  CQv32FileVersionInfo version;
  if (m_hInstVersion) version.Open(m_hInstVersion);

  if (QWidget* animation = GetDlgItem(IDC_ANIMATION)) {
    m_wndAnimation.SubclassWindow(ui::windowHandle(animation));
    m_wndAnimation.Open(pictures, kNvxAboutAnimationId);
  }
  if (auto* picture = qobject_cast<QLabel*>(GetDlgItem(IDC_PICTURE))) {
    if (const auto* bytes = pictures ? pictures->findResource(ui::ResourceType::Bitmap, kNvxAboutPictureId) : nullptr)
      picture->setPixmap(QPixmap::fromImage(QImage::fromData(bytes->data(), static_cast<int>(bytes->size()))));
    picture->setAlignment(Qt::AlignCenter);
  }
  for (UINT id : {UINT(IDC_PICTURE), UINT(IDC_COMMENTS), UINT(IDC_LEGAL_TRADEMARKS)})
    if (auto* framed = qobject_cast<QLabel*>(GetDlgItem(static_cast<int>(id)))) framed->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  for (UINT id : {UINT(IDC_COMMENTS), UINT(IDC_LEGAL_TRADEMARKS)})
    if (auto* large = qobject_cast<QLabel*>(GetDlgItem(static_cast<int>(id)))) {
      large->setWordWrap(true);
      large->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

  if (!m_bShowLegalCopyright) ShowField(IDC_LEGAL_COPYRIGHT, FALSE);
  if (!m_bShowCompanyName) ShowField(IDC_COMPANY_NAME, FALSE);
  if (!m_bShowFileDescription) ShowField(IDC_FILE_DESCRIPTION, FALSE);

  // Both rectangles are read before either field is resized, because ShowComments and
  // ShowLegalTrademarks need the template's edges to restore the layout.
  const QRect comments = FieldRect(IDC_COMMENTS), trademarks = FieldRect(IDC_LEGAL_TRADEMARKS);
  m_nCommentsBottom = comments.top() + comments.height();
  m_nTrademarksTop = trademarks.top();
  if (!m_bShowComments) {
    ShowField(IDC_COMMENTS, FALSE);
    // With comments at 200 to 240 and trademarks at 250 to 290, hiding the comments stretches the
    // trademarks to 200 to 290.
    SetFieldTop(IDC_LEGAL_TRADEMARKS, comments.top());
  }
  if (!m_bShowLegalTrademarks) {
    ShowField(IDC_LEGAL_TRADEMARKS, FALSE);
    SetFieldBottom(IDC_COMMENTS, trademarks.top() + trademarks.height());
  }

  for (UINT id : kVersionFields) {
    auto* field = qobject_cast<QLabel*>(GetDlgItem(static_cast<int>(id)));
    if (!field) continue;
    const CString name = text::toGbk(field->text());
    // The buffer starts zero-filled, so a query that writes nothing empties the label instead of
    // leaving the value's name on view.
    char value[kVersionValueChars] = {};
    version.QueryValue(value, sizeof value, name.c_str());
    field->setText(text::fromGbk(value));
  }
  if (!m_bShowFileDescription) ShowField(IDC_FILE_DESCRIPTION, FALSE);

  CNvxDialog::OnInitDialog();

  const std::array<BOOL, 3> flags{m_bShowSystemInfo, m_bShowVersionInfo, m_bShowSupport};
  for (std::size_t i = 0; i < 3; ++i) {
    QWidget* button = GetDlgItem(static_cast<int>(kOptionalButtons[i]));
    // The template places become the slots, and must be saved before ArrangeButtons moves a
    // button. A missing button leaves an empty rectangle.
    m_rcButtonSlots[i] = button ? button->geometry() : QRect();
    if (button) button->setVisible(flags[i]);
  }
  if (m_bShowSystemInfo && m_strMsInfoPath.empty())
    if (QWidget* systemInfo = GetDlgItem(IDC_SYSTEM_INFO)) systemInfo->setEnabled(false);
  ArrangeButtons();
  // Qt reports moves without a pressed button only to widgets that track the mouse. The picture
  // needs it as well, since the animation's hot area lies on it.
  setMouseTracking(true);
  if (QWidget* picture = GetDlgItem(IDC_PICTURE)) picture->setMouseTracking(true);
  return true;
}

void CNvxDialogAbout::ArrangeButtons() {
  std::array<BOOL, 3> shown{};
  // isHidden tells whether the button itself was hidden. isVisible would be false for all of them
  // while OnInitDialog runs before the dialog is on screen.
  for (std::size_t i = 0; i < 3; ++i)
    if (QWidget* button = GetDlgItem(static_cast<int>(kOptionalButtons[i]))) shown[i] = !button->isHidden();
  const std::array<int, 3> places = NvxAboutButtonSlots(shown);
  for (std::size_t i = 0; i < 3; ++i) {
    QWidget* button = GetDlgItem(static_cast<int>(kOptionalButtons[i]));
    // places[i] is an index into the saved slots, and a negative one leaves the button where it
    // is. With places of {-1, 0, 1}, Version Info takes the first slot and Support the second.
    if (button && places[i] >= 0) button->setGeometry(m_rcButtonSlots[static_cast<std::size_t>(places[i])]);
  }
}

void CNvxDialogAbout::SetButtonShown(UINT id, BOOL show) {
  if (QWidget* button = GetDlgItem(static_cast<int>(id))) button->setVisible(show);
  ArrangeButtons();
}

void CNvxDialogAbout::ShowSystemInfoButton(BOOL show) {
  if (IsDialogWindow()) SetButtonShown(IDC_SYSTEM_INFO, show);
  else m_bShowSystemInfo = show;
}

void CNvxDialogAbout::ShowVersionInfoButton(BOOL show) {
  if (IsDialogWindow()) SetButtonShown(IDC_VERSION_INFO, show);
  else m_bShowVersionInfo = show;
}

void CNvxDialogAbout::ShowSupportButton(BOOL show) {
  if (IsDialogWindow()) SetButtonShown(IDC_SUPPORT, show);
  else m_bShowSupport = show;
}

// Does nothing before the window exists; the Show methods for fields have then set their flag,
// which OnInitDialog applies.
void CNvxDialogAbout::ShowField(UINT id, BOOL show) {
  if (QWidget* field = IsDialogWindow() ? GetDlgItem(static_cast<int>(id)) : nullptr) field->setVisible(show);
}

// Unlike the button methods, the field methods set the flag even while the window exists, so a
// later run starts with the last choice.
void CNvxDialogAbout::ShowLegalCopyright(BOOL show) {
  m_bShowLegalCopyright = show;
  ShowField(IDC_LEGAL_COPYRIGHT, show);
}

void CNvxDialogAbout::ShowCompanyName(BOOL show) {
  m_bShowCompanyName = show;
  ShowField(IDC_COMPANY_NAME, show);
}

void CNvxDialogAbout::ShowFileDescription(BOOL show) {
  m_bShowFileDescription = show;
  ShowField(IDC_FILE_DESCRIPTION, show);
}

void CNvxDialogAbout::ShowComments(BOOL show) {
  m_bShowComments = show;
  // Without a window there are no rectangles to read and m_nTrademarksTop may not be set yet, so
  // the layout is left to OnInitDialog.
  if (!IsDialogWindow()) return;
  ShowField(IDC_COMMENTS, show);
  SetFieldTop(IDC_LEGAL_TRADEMARKS, show ? m_nTrademarksTop : FieldRect(IDC_COMMENTS).top());
}

void CNvxDialogAbout::ShowLegalTrademarks(BOOL show) {
  m_bShowLegalTrademarks = show;
  if (!IsDialogWindow()) return;
  ShowField(IDC_LEGAL_TRADEMARKS, show);
  const QRect trademarks = FieldRect(IDC_LEGAL_TRADEMARKS);
  // The trademarks' bottom edge is reliable here even after the field was stretched upwards,
  // because SetFieldTop never moves it.
  SetFieldBottom(IDC_COMMENTS, show ? m_nCommentsBottom : trademarks.top() + trademarks.height());
}

void CNvxDialogAbout::OnSystemInfo() {
  // An empty path would leave nothing to start, so the call ends here.
  if (m_strMsInfoPath.empty()) return;
  platform::process::startDetached(platform::fs::pathOfGbkText(m_strMsInfoPath).native(), {});
}

QRect CNvxDialogAbout::PuzzleHotRect() const { return NvxAboutHotRect(kPuzzleHotArea, FieldRect(IDC_PICTURE)); }

QRect CNvxDialogAbout::AnimationHotRect() const { return NvxAboutHotRect(kAnimationHotArea, FieldRect(IDC_PICTURE)); }

// Runs after the base class has handled WM_PAINT, so the name box and the icon are drawn over the
// dialog's own background.
void CNvxDialogAbout::OnPaint() {
  QPainter painter(this);
  const QRect area = FieldRect(IDC_APP_NAME);
  if (!area.isEmpty()) {
    painter.fillRect(area, Qt::white);
    // Shadow at the top and left and highlight at the bottom and right make the box look sunken.
    painter.setPen(ui::colorOf(ui::GetSysColor(COLOR_BTNSHADOW)));
    painter.drawLine(area.topLeft(), area.topRight());
    painter.drawLine(area.topLeft(), area.bottomLeft());
    painter.setPen(ui::colorOf(ui::GetSysColor(COLOR_BTNHIGHLIGHT)));
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.drawLine(area.topRight(), area.bottomRight());
    CDC dc(&painter);
    dc.SelectFont(font());
    // The 2 pixels are the left and right border lines. The shortened name replaces m_strAppName,
    // so later paints find it fitting, and AppName() returns the short form from then on.
    if (dc.GetTextExtent(m_strAppName).cx > area.width() - 2) m_strAppName = NvxAdjustString(&dc, area.width() - 2, m_strAppName);
    const CSize extent = dc.GetTextExtent(m_strAppName);
    dc.SetBkMode(TRANSPARENT);
    // Half of the free space goes on each side: a text 120 wide in a box 200 wide starts 40 pixels
    // from the left edge.
    NvxDraw3dString(&dc, area.left() + (area.width() - extent.cx) / 2, area.top() + (area.height() - extent.cy) / 2,
                    m_strAppName, 1, ui::GetSysColor(COLOR_BTNTEXT), ui::GetSysColor(COLOR_3DFACE));
  }
  if (m_hIcon) painter.drawImage(m_ptIcon, m_hIcon->image);
}

void CNvxDialogAbout::OnMouseMove(UINT, const QPoint& point) {
  if (m_bPuzzleActive) return;
  if (!AnimationHotRect().contains(point)) {
    // Leaving the area arms the animation again, so it plays once per entry and not on every move
    // inside.
    m_bAnimationPlayed = FALSE;
    return;
  }
  if (m_bAnimationPlayed) return;
  m_bAnimationPlayed = TRUE;
  // With 10 frames the call passes 1 and 9, so frame 0 is not part of the range.
  m_wndAnimation.Play(1, m_wndAnimation.FrameCount() - 1, kFrameIntervalMs);
}

void CNvxDialogAbout::OnLButtonUp(UINT, const QPoint& point) {
  // The puzzle takes screen coordinates, while the point is relative to the dialog.
  if (m_bPuzzleActive) m_pPuzzle->Click(mapToGlobal(point));
}

void CNvxDialogAbout::OnLButtonDblClk(UINT flags, const QPoint& point) {
  // Shift counts if the message carries it or if the key is down right now.
  const bool shift = (flags & MK_SHIFT) || ui::isKeyDown(VK_SHIFT);
  if (shift && !m_bPuzzleActive && PuzzleHotRect().contains(point)) OpenPuzzle();
}

void CNvxDialogAbout::OpenPuzzle() {
  QWidget* picture = GetDlgItem(IDC_PICTURE);
  if (!picture) return;
  m_wndAnimation.Stop();
  if (QWidget* animation = m_wndAnimation.widget()) animation->hide();
  // The puzzle takes over the picture's own window, and only once: a puzzle that already has a
  // window is just shuffled.
  if (!m_pPuzzle->GetSafeHwnd()) m_pPuzzle->SubclassWindow(ui::windowHandle(picture));
  m_pPuzzle->Shuffle(kPuzzleShuffleMoves);
  m_bPuzzleActive = TRUE;
  // A second hook would post every arrow key twice, so one is made only if none is alive.
  if (!m_pKeyHook) m_pKeyHook = new KeyHook(*this);
  update();
  picture->update();
}

void CNvxDialogAbout::OnKeyEE(WPARAM key, LPARAM keyData) {
  // One of bits 28 to 31 must be set, so the first press (data 1) is ignored, while repeats and
  // the release count. A short tap therefore moves once, on release.
  if (!m_bPuzzleActive || !(static_cast<std::uint32_t>(keyData) & 0xF0000000u)) return;
  switch (key) {
    case VK_UP: m_pPuzzle->MoveUp(); break;
    case VK_DOWN: m_pPuzzle->MoveDown(); break;
    case VK_LEFT: m_pPuzzle->MoveLeft(); break;
    case VK_RIGHT: m_pPuzzle->MoveRight(); break;
    default: break;
  }
}

LRESULT CNvxDialogAbout::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The zero test keeps message 0 from being taken for a key should the message id itself be 0.
  if (message == WM_NVX_KEYDOWN_EE && message != 0) {
    OnKeyEE(wParam, lParam);
    return 0;
  }
  // The halves are read as signed, because a point left of or above the client area is negative:
  // 0xFFFB means -5, not 65531.
  const QPoint point(static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                     static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam))));
  switch (message) {
    case WM_PAINT: {
      const LRESULT result = CNvxDialog::WindowProc(message, wParam, lParam);
      OnPaint();
      return result;
    }
    case WM_MOUSEMOVE:
      OnMouseMove(static_cast<UINT>(wParam), point);
      return CNvxDialog::WindowProc(message, wParam, lParam);
    case WM_LBUTTONUP:
      OnLButtonUp(static_cast<UINT>(wParam), point);
      return CNvxDialog::WindowProc(message, wParam, lParam);
    case WM_LBUTTONDBLCLK:
      OnLButtonDblClk(static_cast<UINT>(wParam), point);
      return CNvxDialog::WindowProc(message, wParam, lParam);
    case WM_COMMAND:
      // A high word of 0 is a button click. The three optional buttons end here through virtual
      // methods that derived classes may override; OK, Cancel and other notifications go on to the
      // base class.
      if (HIWORD(wParam) == 0) {
        switch (LOWORD(wParam)) {
          case IDC_SYSTEM_INFO: OnSystemInfo(); return 0;
          case IDC_VERSION_INFO: OnVersionInfo(); return 0;
          case IDC_SUPPORT: OnSupport(); return 0;
          default: break;
        }
      }
      return CNvxDialog::WindowProc(message, wParam, lParam);
    default: return CNvxDialog::WindowProc(message, wParam, lParam);
  }
}
