// Pages of controls with Chinese texts, as a surveyor meets them: the tab strip of a job
// ("测量", "坐标", "代码"), the date/time and time-span pickers, and the angle unit, distance
// unit and time-format combos, each with a Chinese label (the photograph shows the angle
// list open under its field).

#include "Nvx/Dll/NvxTabCtrl.h"
#include "Nvx/Dll/NvxTime.h"
#include "Nvx/Dll/NvxTimeFormatComboBox.h"
#include "Nvx/Dll/pickers/NvxDateTimeCtrl.h"
#include "Nvx/Dll/pickers/NvxTimeSpanCtrl.h"
#include "Nvx/Dll/units/NvxUnitComboBoxes.h"
#include "platform/text/qt/QtText.h"
#include "tools/nvx-gallery/Gallery.h"
#include "tools/nvx-gallery/LabelledText.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPainter>

#include <memory>

namespace gallery {

namespace {

// A frame that is a CWnd for the controls made in it.
class Frame {
 public:
  Frame(const char* title, int width, int height) : widget_(new QWidget) {
    widget_->setWindowTitle(QString::fromUtf8(title));
    widget_->resize(width, height);
    host_.SubclassWindow(platform::ui::windowHandle(widget_.get()));
  }
  ~Frame() { host_.UnsubclassWindow(); }
  QWidget* widget() const { return widget_.get(); }
  CWnd* host() { return &host_; }

 private:
  std::unique_ptr<QWidget> widget_;
  CWnd host_;
};

// The tab strip of a job with three tabs, the second active, one disabled.
class TabCtrlPage : public Page {
 public:
  TabCtrlPage() : frame_("CNvxTabCtrl", 420, 110) {
    strip_.Create(WS_CHILD | WS_VISIBLE | 0x20, CRect(8, 8, 412, 64), frame_.host(), 100);
    for (const char* label : {"测量", "坐标", "代码", "格式"}) strip_.AddTab(Gbk(label));
    strip_.ActivateTab(1);
    strip_.EnableTab(3, FALSE);
    Label(frame_.widget(), "作业: 北京-01 (第二页: 坐标)", 12, 76);
  }
  QWidget* window() override { return frame_.widget(); }

 private:
  Frame frame_;
  CNvxTabCtrl strip_;
};

// A date/time picker and a time-span picker with their Chinese labels.
class PickersPage : public Page {
 public:
  PickersPage() : frame_("CNvxDateTimeCtrl, CNvxTimeSpanCtrl", 380, 110), span_(CNvxTimeSpanCtrl::eHMS) {
    Label(frame_.widget(), "观测开始:", 12, 18);
    date_.Create(WS_CHILD | WS_VISIBLE, RECT{110, 12, 360, 36}, frame_.host(), 100);
    SYSTEMTIME start{};
    start.wYear = 2026;
    start.wMonth = 6;
    start.wDay = 18;
    start.wHour = 9;
    start.wMinute = 30;
    date_.SetSystemTime(&start);
    Label(frame_.widget(), "观测时长:", 12, 64);
    span_.Create(WS_CHILD | WS_VISIBLE, RECT{110, 58, 360, 82}, frame_.host(), 101);
    span_.SetTimeSpan(CTimeSpan(0, 2, 45, 30));
  }
  QWidget* window() override { return frame_.widget(); }

 private:
  Frame frame_;
  CNvxDateTimeCtrl date_;
  CNvxTimeSpanCtrl span_;
};

// The angle unit, distance unit and time-format combos, live: a click on a field drops its
// list. The photograph shows the angle list dropped under its field.
class UnitCombosPage : public Page {
 public:
  UnitCombosPage() : frame_("CUnitAngleComboBox, CUnitDistanceComboBox, CTimeFormatComboBox", 460, 300), angle_(&angleSettings_) {
    Label(frame_.widget(), "角度单位:", 12, 16);
    Label(frame_.widget(), "距离单位:", 12, 48);
    Label(frame_.widget(), "时间格式:", 12, 80);
    angle_.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, RECT{110, 10, 300, 210}, frame_.host(), 100);
    angleSettings_.InitializeUnitAngleComboBox(angle_, nullptr);
    distance_.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, RECT{110, 42, 300, 200}, frame_.host(), 101);
    distanceSettings_.InitializeUnitDistanceComboBox(distance_);
    format_.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, RECT{110, 74, 450, 274}, frame_.host(), 102);
    const CNvxTime now;
    now.InitializeTimeFormatComboBox(format_);
  }
  QWidget* window() override { return frame_.widget(); }
  // The window, and the angle list (a window of its own) dropped where it opens.
  QPixmap picture() override {
    QWidget* frame = frame_.widget();
    auto* box = qobject_cast<QComboBox*>(angle_.widget());
    if (!box) return frame->grab();
    frame->show();
    angle_.ShowDropDown(TRUE);
    QWidget* list = box->view()->window();
    const QPixmap dropped = list->grab();
    const QPoint at = frame->mapFromGlobal(list->mapToGlobal(QPoint(0, 0)));
    angle_.ShowDropDown(FALSE);
    QPixmap picture = frame->grab();
    QPainter painter(&picture);
    painter.drawPixmap(at, dropped);
    return picture;
  }

 private:
  Frame frame_;
  CNvxUnitSettingsAngle angleSettings_;
  CNvxUnitSettingsDistance distanceSettings_;
  CNvxUnitSettingsAngle::CUnitAngleComboBox angle_;
  CNvxUnitSettingsDistance::CUnitDistanceComboBox distance_;
  CNvxTime::CTimeFormatComboBox format_;
};

}  // namespace

std::unique_ptr<Page> makeTabCtrlPage() { return std::make_unique<TabCtrlPage>(); }
std::unique_ptr<Page> makePickersPage() { return std::make_unique<PickersPage>(); }
std::unique_ptr<Page> makeUnitCombosPage() { return std::make_unique<UnitCombosPage>(); }

}  // namespace gallery
