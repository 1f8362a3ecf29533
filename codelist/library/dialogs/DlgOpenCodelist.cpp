/*
 * Fills a sorted list with the registered code lists and turns the user's choice into
 * m_FileToOpen, which the caller reads after the dialog closes. m_Names and m_Paths run in
 * parallel: index i in both describes one code list, so they must change together. The choice
 * comes in by one of two ways: OnOK maps the selected rows back to paths, while
 * OnPbBrowseOpenCodelists takes paths from a file dialog and ends this one at once.
 */
#include "codelist/library/dialogs/DlgOpenCodelist.h"

#include "codelist/library/dialogs/DialogTexts.h"
#include "codelist/library/model/CLObjectManager.h"
#include "codelist/library/model/CodelistFilePath.h"
#include "codelist/library/model/LibraryResources.h"
#include "platform/text/Gbk.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/MessageBoxType.h"

#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>
#include <memory>

namespace {

constexpr unsigned IDS_OPEN_FILTER = 61446;
constexpr unsigned kBrowseFlags = 0x1204;

}  // namespace

CDlgOpenCodelistBrowse::CDlgOpenCodelistBrowse(const QString& filter, QWidget* parent)
    : CCustomFileDialog(218, true, nullptr, QString(), QString(), kBrowseFlags, filter, parent) {}

CDlgOpenCodelist::CDlgOpenCodelist(QWidget* parent) : CDialogEx(IDD, parent) {}

CDlgOpenCodelist::~CDlgOpenCodelist() = default;

int CDlgOpenCodelist::DoModal() {
  kdr::LibraryResources scope;
  return CDialogEx::DoModal();
}

void CDlgOpenCodelist::BuildTemplate() {
  setWindowTitle(QStringLiteral("Select code block"));
  auto* layout = new QGridLayout(TemplateArea());
  m_pList = new QListWidget(TemplateArea());
  m_pList->setSortingEnabled(true);
  m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* browse = new QPushButton(QStringLiteral("View"), TemplateArea());
  layout->addWidget(m_pList, 0, 0);
  layout->addWidget(browse, 0, 1, Qt::AlignTop);
  SetControl(IDC_LIST, m_pList);
  SetControl(IDC_BROWSE, browse);
  connect(browse, &QPushButton::clicked, this, [this] { OnPbBrowseOpenCodelists(); });
  connect(m_pList, &QListWidget::itemSelectionChanged, this, [this] { OnSelchangeLbOpenCodelists(); });
  connect(m_pList, &QListWidget::itemDoubleClicked, this, [this] { OnDblclkLbOpenCodelists(); });
  OkButton()->setText(QStringLiteral("Confirm"));
}

bool CDlgOpenCodelist::OnInitDialog() {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  CDialogEx::OnInitDialog();
  EnableOkButton();
  {
    // The manager lives only for this block; the dialog keeps just the names and paths. A load
    // error is reported but does not stop the dialog: the names are still asked for.
    auto manager = std::make_unique<CCLObjectManager>();
    try {
      manager->LoadAllCodelist(false);
    } catch (const CCLObjectException& error) {
      error.ReportError();
    } catch (const CCLTemplateException& error) {
      error.ReportError();
    }
    m_Names.clear();
    m_Paths.clear();
    try {
      manager->GetAllCodelistNamesAndLocations(m_Names, m_Paths);
    } catch (const CCLObjectException& error) {
      error.ReportError();
    }
  }
  // Without equal lengths an index would not pair a name with its path, so both are dropped and
  // the list stays empty.
  if (m_Names.size() != m_Paths.size()) {
    m_Names.clear();
    m_Paths.clear();
    return false;
  }
  // Runs from the back so that an erase shifts only entries already checked. The same index leaves
  // both vectors, which keeps them parallel.
  for (std::size_t i = m_Paths.size(); i-- > 0;) {
    if (kdr::fileExistsAtPath(m_Paths[i])) continue;
    m_Paths.erase(m_Paths.begin() + static_cast<long>(i));
    m_Names.erase(m_Names.begin() + static_cast<long>(i));
  }
  // The widget sorts what it is given, so a row number is not an index into m_Names; OnOK
  // therefore looks entries up by their text.
  for (const std::string& name : m_Names) m_pList->addItem(kdr::widgetText(name));
  EnableOkButton();
  return true;
}

bool CDlgOpenCodelist::OnEnableOk() {
  if (!m_pList || m_pList->selectedItems().isEmpty()) return false;
  return CDialogEx::OnEnableOk();
}

void CDlgOpenCodelist::OnOK() {
  // A double click calls OnOK directly without going through the button, so the condition is
  // tested again here.
  if (!OnEnableOk()) return;
  m_FileToOpen.clear();
  // Walks the rows from top to bottom, so the paths follow the order shown and not the order of
  // selection.
  for (int row = 0; row < m_pList->count(); ++row) {
    if (!m_pList->item(row)->isSelected()) continue;
    const std::string text = kdr::engineText(m_pList->item(row)->text());
    // The first registered entry of that name, in any case.
    for (std::size_t i = 0; i < m_Names.size(); ++i) {
      if (!platform::text::equalsNoCase(m_Names[i], text)) continue;
      m_FileToOpen.push_back(m_Paths[i]);
      break;
    }
  }
  CDialogEx::OnOK();
}

std::vector<QString> CDlgOpenCodelist::Browse() {
  CDlgOpenCodelistBrowse browse(kdr::libraryText(IDS_OPEN_FILTER), this);
  if (browse.DoModal() != platform::ui::IDOK) return {};
  std::vector<QString> chosen;
  for (const QString& path : browse.selectedFiles()) chosen.push_back(path);
  // Falls back to the dialog's single path when it lists no selected files.
  if (chosen.empty() && !browse.GetPathName().isEmpty()) chosen.push_back(browse.GetPathName());
  return chosen;
}

void CDlgOpenCodelist::OnPbBrowseOpenCodelists() {
  const std::vector<QString> chosen = Browse();
  if (chosen.empty()) return;
  for (const QString& path : chosen) {
    // A path code page 936 cannot hold cannot be opened by the model: it is left out.
    if (const auto engine = platform::text::toGbkStrict(path)) m_FileToOpen.push_back(*engine);
  }
  // Ends the dialog directly: OnOK would refuse without a selected row and would clear the paths
  // just added.
  EndDialog(platform::ui::IDOK);
}
