#include "launchers/LauncherDialog.h"

#include "launchers/AboutDialog.h"
#include "launchers/DialogUnits.h"
#include "launchers/ImageButton.h"
#include "launchers/LauncherArt.h"
#include "platform/process/Launch.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace launchers {

namespace {

constexpr int kDialogFontPoints = 9;
constexpr int kLighterHover = 30;

QFont dialogFont() {
  QFont font;
  font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun")});
  font.setPointSize(kDialogFontPoints);
  return font;
}

}  // namespace

CLauncherDlg::CLauncherDlg(const LauncherBuild& build, std::string folder, QWidget* parent)
    : QDialog(parent),
      build_(build),
      folder_(std::move(folder)),
      clientSize_(dialogUnitsToPixels(build.dialogUnits)),
      skin_(build),
      background_(launcherBitmap(build, kBackgroundBitmap)),
      icon_(launcherIcon(build, kProgramIcon)) {
  // A window of its own with a taskbar button; the frame is the program's skin.
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFont(dialogFont());
  setFixedSize(FrameSkin::windowSizeFor(clientSize_));
  setWindowTitle(build.templateCaption);
  createButtons();
  initDialog();
}

CLauncherDlg::~CLauncherDlg() = default;

void CLauncherDlg::createButtons() {
  for (const LauncherButton& entry : build_.buttons) {
    auto* button = new CImageButton(this);
    button->setText(entry.caption);
    button->setGeometry(dialogUnitsToPixels(entry.dialogUnits).translated(FrameSkin::clientOrigin()));
    const std::string program = entry.program;
    connect(button, &QPushButton::clicked, this, [this, program] { LaunchProgram(program); });
    buttons_[entry.id] = button;
  }
}

void CLauncherDlg::initDialog() {
  if (build_.titleFromStrings) setWindowTitle(buildString(build_, kTitleString));
  aboutMenuText_ = buildString(build_, kAboutMenuString);
  setWindowIcon(icon_);
  if (folder_.empty()) folder_ = platform::process::executableFolder();
  for (const LauncherButton& entry : build_.buttons) {
    CImageButton* button = buttons_.at(entry.id);
    if (build_.pictures == PictureKind::Bitmaps)
      button->LoadBitmapPictures(launcherBitmap(build_, entry.picture), kBitmapTransparent);
    else
      button->LoadIconPictures(launcherIcon(build_, entry.picture), kIconSize, kIconSize);
    button->ShiftStateColor(CImageButton::BackgroundIn, kLighterHover, true);
    button->UseParentBackground(false);
  }
}

CImageButton* CLauncherDlg::Button(int id) const {
  const auto found = buttons_.find(id);
  return found == buttons_.end() ? nullptr : found->second;
}

void CLauncherDlg::LaunchProgram(const std::string& program) {
  // The launcher keeps no track of what it started, and a tool that is not installed
  // beside it simply does not start.
  const std::string path = folder_ + "/" + program;
  const bool started = platform::process::startDetached(path, {}).ok;
  emit programLaunched(QString::fromStdString(path), started);
}

void CLauncherDlg::ShowAbout() {
  CAboutDlg about(build_, icon_, this);
  about.DoModal();
}

// ---- painting ----

void CLauncherDlg::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  const QRect client(FrameSkin::clientOrigin(), clientSize_);
  if (!background_.isNull()) {
    // The picture is stretched to the window's size from the client's corner, as the
    // original drew it; what passes the client's edge is cut off.
    painter.save();
    painter.setClipRect(client);
    painter.drawImage(QRect(client.topLeft(), size()), background_);
    painter.restore();
  }
  skin_.paint(painter, size(), clientSize_, windowTitle());
}

void CLauncherDlg::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::WindowTitleChange) update();
}

// ---- caption boxes, dragging and the system menu ----

void CLauncherDlg::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QDialog::mousePressEvent(event);
    return;
  }
  const QPoint at = event->position().toPoint();
  const CaptionBoxes boxes = FrameSkin::captionBoxes(width());
  if (boxes.minimise.contains(at)) {
    showMinimized();
    return;
  }
  if (boxes.close.contains(at)) {
    close();
    return;
  }
  // The maximise box does nothing; everywhere else a press starts moving the window.
  if (boxes.maximise.contains(at) || isMaximized()) return;
  startDrag(event->globalPosition().toPoint());
}

void CLauncherDlg::startDrag(QPoint globalPosition) {
  if (windowHandle() && windowHandle()->startSystemMove()) return;
  // Platforms without a window manager's move: the window follows the mouse itself.
  dragging_ = true;
  dragOffset_ = globalPosition - pos();
}

void CLauncherDlg::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_ && (event->buttons() & Qt::LeftButton)) {
    move(event->globalPosition().toPoint() - dragOffset_);
    return;
  }
  QDialog::mouseMoveEvent(event);
}

void CLauncherDlg::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) dragging_ = false;
  QDialog::mouseReleaseEvent(event);
}

void CLauncherDlg::contextMenuEvent(QContextMenuEvent* event) {
  // The caption carries the system menu, with the About item where the build has one.
  if (aboutMenuText_.isEmpty() || event->pos().y() >= FrameSkin::clientOrigin().y()) {
    QDialog::contextMenuEvent(event);
    return;
  }
  QMenu menu(this);
  menu.addAction(aboutMenuText_, this, [this] { ShowAbout(); });
  menu.exec(event->globalPos());
}

}  // namespace launchers
