// The page of CNvxDialogCV: a validating dialog whose second required field is empty, so
// OK is off; a click on the disabled OK has put "Field must not be empty" under that field.
// The tooltip is a window of its own, so the page draws the dialog and the tooltip where
// they stand on the screen.

#include "Nvx/Dll/NvxInputControl.h"
#include "Nvx/Dll/dialogs/NvxDialogCV.h"
#include "NvxGalleryDialogs.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Window.h"
#include "tools/nvx-gallery/Gallery.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>

#include <memory>

namespace gallery {

namespace {

constexpr UINT kStationSetup = 500;

// A template edit that must not be empty.
class RequiredText : public CWnd, public CNvxInputControl {
 public:
  RequiredText(UINT id, CNvxDialogCV& dialog) {
    SubclassDlgItem(id, dialog.DialogWnd());
    HookControl();
  }
  int IsEmpty() override { return text().isEmpty() ? 1 : 0; }
  int SetReadOnlyMode(int readOnly) override { return CNvxInputControl::SetReadOnlyMode(readOnly); }
  CString GetString() override { return platform::text::toGbk(text()); }
  eState OnValidate(CString*) override { return IsEmpty() ? eStateEmpty : eStateValid; }
  CWnd* GetWnd() override { return this; }

 private:
  QString text() const {
    auto* edit = qobject_cast<QLineEdit*>(widget());
    return edit ? edit->text() : QString();
  }
};

class StationSetupDialog : public CNvxDialogCV {
 public:
  StationSetupDialog() : CNvxDialogCV(kStationSetup, nullptr) { AutoDelete(FALSE); }
  bool OnInitDialog() override {
    CNvxDialogCV::OnInitDialog();
    station_ = std::make_unique<RequiredText>(501, *this);
    height_ = std::make_unique<RequiredText>(502, *this);
    SetDlgItemText(501, QStringLiteral("ST-12"));
    return true;
  }

 private:
  std::unique_ptr<RequiredText> station_;
  std::unique_ptr<RequiredText> height_;
};

HINSTANCE galleryDialogs() {
  static HINSTANCE module = [] {
    HINSTANCE m = platform::ui::resourceModule("NvxGalleryDialogs");
    NvxGalleryDialogs(m);
    return m;
  }();
  return module;
}

class Snapshot : public QWidget {
 public:
  Snapshot(QWidget* dialog, QWidget* tooltip) : dialog_(dialog), tooltip_(tooltip) {
    setWindowTitle(QStringLiteral("CNvxDialogCV"));
    QRect all(dialog_->geometry());
    if (tooltip_ && tooltip_->isVisible()) all = all.united(tooltip_->geometry());
    origin_ = all.topLeft();
    resize(all.size());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.drawPixmap(dialog_->geometry().topLeft() - origin_, dialog_->grab());
    if (tooltip_ && tooltip_->isVisible()) painter.drawPixmap(tooltip_->geometry().topLeft() - origin_, tooltip_->grab());
  }

 private:
  QWidget* dialog_;
  QWidget* tooltip_;
  QPoint origin_;
};

class DialogCVPage : public Page {
 public:
  DialogCVPage() {
    dialog_.Create(galleryDialogs(), nullptr);
    dialog_.move(40, 40);
    QApplication::processEvents();  // the post-init step: controls hooked, OK off
    const QPoint ok = dialog_.GetDlgItem(1)->geometry().center();
    platform::ui::SendMessage(dialog_.GetSafeHwnd(), WM_LBUTTONDOWN, 0, MAKELPARAM(ok.x(), ok.y()));
    snapshot_ = std::make_unique<Snapshot>(&dialog_, dialog_.Tooltip().widget());
  }
  QWidget* window() override { return snapshot_.get(); }

 private:
  StationSetupDialog dialog_;
  std::unique_ptr<Snapshot> snapshot_;
};

}  // namespace

std::unique_ptr<Page> makeDialogCVPage() { return std::make_unique<DialogCVPage>(); }

}  // namespace gallery
