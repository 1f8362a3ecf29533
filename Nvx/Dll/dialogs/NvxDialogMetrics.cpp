/*
 * Measures real widgets, built from a dialog template but never shown, to answer questions about
 * control sizes and spacing. Each public measurement first calls CreateHiddenView, which gets the
 * single view from ViewHidden and fills it on first use, and then reads the wanted control. Screen
 * changes only set a flag on the view; the replacement happens at the next measurement, so values
 * should be asked for again and not cached across display changes.
 */
#include "Nvx/Dll/dialogs/NvxDialogMetrics.h"

#include "Nvx/Dll/dialogs/NvxDlgTemplateWidgets.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHeaderView>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTreeWidget>

IMPLEMENT_DYNCREATE(CNvxDialogMetrics, CObject)

namespace {

// Control ids inside the reference template. The four lists are not numbered in one run: 26552 is
// skipped before the list with both check box and icon.
constexpr UINT kReferenceTemplate = 26249;
constexpr UINT kMarginStatic = 26539;
constexpr UINT kListPlain = 26549;
constexpr UINT kListCheck = 26550;
constexpr UINT kListIcon = 26551;
constexpr UINT kListCheckAndIcon = 26553;
constexpr BYTE kAnsiCharSet = 0;
constexpr BYTE kGb2312CharSet = 134;

// The one view object; deleted (window and object) when the application goes, or when the
// library is unloaded while the application still lives.
struct ViewOwner {
  // A QPointer turns null when the view is deleted, so whichever of the exit paths runs second
  // finds nothing left to delete.
  QPointer<CNvxDialogMetrics::CViewHidden> view;
  ~ViewOwner() {
    // A widget must not be destroyed after the application object, so without an instance the view
    // is left alone.
    if (view && QCoreApplication::instance()) delete view.data();
  }
};

ViewOwner& owner() {
  static ViewOwner instance;
  return instance;
}

// Runs as a Qt post routine while the application is shutting down; deleting a null pointer is
// harmless if the view is already gone.
void deleteViewAtExit() { delete owner().view.data(); }

// One row is enough, since the row height is read from row 0. Check box and icon are added because
// either can make the row taller.
void fillList(QTreeWidget* list, bool check, bool icon) {
  list->setColumnCount(1);
  list->setHeaderLabels({QStringLiteral("Column")});
  list->setColumnWidth(0, 50);
  auto* item = new QTreeWidgetItem(list, {QStringLiteral("Item")});
  if (check) item->setCheckState(0, Qt::Unchecked);
  if (icon) {
    // A list with no icon size set reports an invalid one; a 16 by 16 picture stands in then.
    QPixmap picture(list->iconSize().isValid() ? list->iconSize() : QSize(16, 16));
    picture.fill(Qt::gray);
    item->setIcon(0, QIcon(picture));
  }
}

CSize sizeOf(const QWidget* widget) { return widget ? CSize(widget->width(), widget->height()) : CSize(0, 0); }

}  // namespace

CNvxDialogMetrics::CViewHidden::CViewHidden() {
  setAttribute(Qt::WA_DontShowOnScreen);
  // Every connection has this view as its context, so Qt drops them when the view is deleted.
  // Geometry and DPI are watched on the current primary screen only; a change of primary marks the
  // view, and its successor connects to the new screen.
  auto mark = [this] { OnDisplayChange(); };
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(app, &QGuiApplication::screenAdded, this, mark);
    connect(app, &QGuiApplication::screenRemoved, this, mark);
    connect(app, &QGuiApplication::primaryScreenChanged, this, mark);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      connect(screen, &QScreen::geometryChanged, this, mark);
      connect(screen, &QScreen::logicalDotsPerInchChanged, this, mark);
    }
  }
}

CNvxDialogMetrics::CViewHidden::~CViewHidden() = default;

// Builds the controls once; later calls return TRUE at once. After a failure m_bCreated stays
// FALSE, so the next measurement tries again.
BOOL CNvxDialogMetrics::CViewHidden::Create() {
  if (m_bCreated) return TRUE;
  HINSTANCE module = NvxGetNvxResourceHandle();
  const std::vector<std::uint8_t>* bytes =
      module ? module->findResource(platform::ui::ResourceType::Dialog, kReferenceTemplate) : nullptr;
  if (!bytes) return FALSE;
  if (!NvxCreateDlgTemplateControls(reinterpret_cast<const DLGTEMPLATE*>(bytes->data()),
                                    static_cast<DWORD>(bytes->size()), this, m_controls))
    return FALSE;
  const struct {
    UINT id;
    bool check, icon;
  } lists[] = {{kListPlain, false, false}, {kListCheck, true, false}, {kListIcon, false, true},
               {kListCheckAndIcon, true, true}};
  for (const auto& l : lists)
    if (auto* list = qobject_cast<QTreeWidget*>(Control(l.id))) fillList(list, l.check, l.icon);
  // Qt normally polishes a widget when it is first shown. This view never is, so style and font
  // are settled here before anything is read.
  ensurePolished();
  m_bCreated = TRUE;
  return TRUE;
}

// Deleting a marked view clears o.view, so the next test creates its successor in the same call.
// Pointers to the old view or its controls are invalid from then on.
CNvxDialogMetrics::CViewHidden* CNvxDialogMetrics::ViewHidden() {
  ViewOwner& o = owner();
  if (o.view && o.view->DisplayChanged()) delete o.view.data();  // window and object
  if (!o.view) {
    // A static initializer runs once, so the exit routine is registered a single time however many
    // views follow.
    static const bool atExit = (qAddPostRoutine(deleteViewAtExit), true);
    (void)atExit;
    o.view = new CViewHidden;
  }
  return o.view.data();
}

BOOL CNvxDialogMetrics::CreateHiddenView() {
  // Qt widgets cannot be created without an application object, so this test comes before
  // ViewHidden.
  if (!QApplication::instance()) return FALSE;
  return ViewHidden()->Create();
}

// The pointer refers to the font inside the view and dies with it; copy the QFont to keep it past
// a later measurement.
const QFont* CNvxDialogMetrics::Font() {
  if (!CreateHiddenView()) return nullptr;
  return &ViewHidden()->font();
}

// Decided by the writing systems the font family supports, not by the system language. The 0 for a
// missing font equals the ANSI value, so callers cannot tell the two apart.
BYTE CNvxDialogMetrics::CharSet() {
  const QFont* font = Font();
  if (!font) return 0;
  const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(font->family());
  return systems.contains(QFontDatabase::SimplifiedChinese) ? kGb2312CharSet : kAnsiCharSet;
}

// The margin is the x position of the template's label within its parent, so it follows the
// template's layout.
int CNvxDialogMetrics::Margin() {
  if (!CreateHiddenView()) return 0;
  const QWidget* label = ViewHidden()->Control(kMarginStatic);
  return label ? label->geometry().left() : 0;
}

// An id without a control in the template gives (0, 0), just as a failed view does.
CSize CNvxDialogMetrics::GetSize(UINT id) {
  if (!CreateHiddenView()) return CSize(0, 0);
  return sizeOf(ViewHidden()->Control(id));
}

CSize CNvxDialogMetrics::Static() { return GetSize(26539); }
CSize CNvxDialogMetrics::Edit() { return GetSize(26540); }
CSize CNvxDialogMetrics::Checkbox() { return GetSize(26541); }
CSize CNvxDialogMetrics::Radiobutton() { return GetSize(26542); }
CSize CNvxDialogMetrics::Combobox() { return GetSize(26543); }
CSize CNvxDialogMetrics::Spin() { return GetSize(26544); }
CSize CNvxDialogMetrics::Slider() { return GetSize(26545); }
CSize CNvxDialogMetrics::DateTime() { return GetSize(26546); }
CSize CNvxDialogMetrics::IpAddress() { return GetSize(26547); }
CSize CNvxDialogMetrics::ComboboxEx() { return GetSize(26548); }

int CNvxDialogMetrics::ListCtrlHeaderHeight() {
  if (!CreateHiddenView()) return 0;
  const auto* list = qobject_cast<QTreeWidget*>(ViewHidden()->Control(kListPlain));
  // The size hint is used because a header in a window never shown need not have been laid out to
  // its final height.
  return list ? list->header()->sizeHint().height() : 0;
}

int CNvxDialogMetrics::ListCtrlRVItemHeight(UINT id) {
  if (!CreateHiddenView()) return 0;
  const auto* list = qobject_cast<QTreeWidget*>(ViewHidden()->Control(id));
  if (!list || list->topLevelItemCount() == 0) return 0;
  const int height = list->sizeHintForRow(0);
  // sizeHintForRow gives -1 when it has no answer; that is turned into the usual zero.
  return height > 0 ? height : 0;
}

int CNvxDialogMetrics::ListCtrlRVItemHeight() { return ListCtrlRVItemHeight(kListPlain); }
int CNvxDialogMetrics::ListCtrlRVItemHeightCheck() { return ListCtrlRVItemHeight(kListCheck); }
int CNvxDialogMetrics::ListCtrlRVItemHeightIcon() { return ListCtrlRVItemHeight(kListIcon); }
int CNvxDialogMetrics::ListCtrlRVItemHeightCheckAndIcon() { return ListCtrlRVItemHeight(kListCheckAndIcon); }
