/*
 * Fills a class list and a dependent type list from comma-separated template values, and joins the
 * two choices into a template name. Data flows one way: the class decides which section the types
 * are read from, so m_strClass must be settled before ReadCodelistTypes runs. The profile supplies
 * the starting choices and is written only when OK is taken with a type selected.
 */
#include "codelist/library/dialogs/DlgCodelistType.h"

#include "codelist/library/dialogs/DialogTexts.h"
#include "codelist/library/model/KDRDefaultValues.h"
#include "codelist/library/model/LibraryResources.h"
#include "platform/registry/AppProfile.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

const char* const kSection = "KDRDlgCodelistType";
const char* const kClassEntry = "TemplateClass";
const char* const kTypeEntry = "TemplateTypes";

// The first entry that begins with prefix, in any case (the controls' own prefix search).
int findPrefix(const QStringList& entries, const QString& prefix) {
  // An empty prefix matches the first entry. Earlier entries win over closer ones: in "ABC", "AB"
  // the prefix "ab" gives index 0.
  for (int i = 0; i < entries.size(); ++i)
    if (entries[i].startsWith(prefix, Qt::CaseInsensitive)) return i;
  return -1;
}

}  // namespace

CDlgCodelistType::CDlgCodelistType(const CKDRDefaultValues* defaultValues, QWidget* parent)
    : CDialogEx(IDD, parent), m_pDefaultValues(defaultValues) {}

int CDlgCodelistType::DoModal() {
  kdr::LibraryResources scope;
  return CDialogEx::DoModal();
}

void CDlgCodelistType::BuildTemplate() {
  setWindowTitle(QStringLiteral("Codelist type"));
  auto* layout = new QGridLayout(TemplateArea());
  auto* classes = new QComboBox(TemplateArea());
  auto* types = new QListWidget(TemplateArea());
  layout->addWidget(new QLabel(QStringLiteral("Instrument class"), TemplateArea()), 0, 0);
  layout->addWidget(classes, 1, 0);
  layout->addWidget(new QLabel(QStringLiteral("Codelist type"), TemplateArea()), 2, 0);
  layout->addWidget(types, 3, 0);
  SetControl(IDC_CLASSES, classes);
  SetControl(IDC_TYPES, types);
  OkButton()->setText(QStringLiteral("Confirm"));
}

bool CDlgCodelistType::OnInitDialog() {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  CDialogEx::OnInitDialog();
  if (!m_pDefaultValues) return false;
  m_pComboClasses = qobject_cast<QComboBox*>(GetDlgItem(IDC_CLASSES));
  m_pListTypes = qobject_cast<QListWidget*>(GetDlgItem(IDC_TYPES));
  ReadClasses();
  ReadCodelistTypes();
  // Connected after both lists are filled, so the handlers answer only to later changes.
  connect(m_pComboClasses, &QComboBox::currentIndexChanged, this, [this] { OnSelChangeClasses(); });
  connect(m_pListTypes, &QListWidget::itemSelectionChanged, this, [this] { OnChangeCodelistType(); });
  connect(m_pListTypes, &QListWidget::itemDoubleClicked, this, [this] { OnDblclkLbCodelisttype(); });
  return true;
}

// Empty entries are kept: "A,,B" gives "A", "" and "B", and a trailing comma adds one more empty
// entry. An empty value gives no entries at all, rather than a single empty one.
std::vector<std::string> CDlgCodelistType::ReadList(const std::string& section) const {
  std::string value;
  m_pDefaultValues->GetPrivateTemplateString(section, CKDRDefaultValues::LIST_KEY, {}, value);
  std::vector<std::string> entries;
  if (value.empty()) return entries;
  std::size_t start = 0;
  for (std::size_t comma; (comma = value.find(',', start)) != std::string::npos; start = comma + 1)
    entries.push_back(value.substr(start, comma - start));
  entries.push_back(value.substr(start));
  return entries;
}

void CDlgCodelistType::ReadClasses() {
  const QSignalBlocker quiet(m_pComboClasses);
  m_pComboClasses->clear();
  m_strClass = kdr::engineText(QString::fromStdString(platform::registry::getProfileString(kSection, kClassEntry)));
  m_astrClasses = ReadList(CKDRDefaultValues::INSTRUMENTCLASSES_SECTION);
  // The first class stands in only when the profile holds none. A remembered class that no entry
  // begins with is not replaced: the combo box shows no selection and m_strClass is cleared below.
  if (m_strClass.empty() && !m_astrClasses.empty()) m_strClass = m_astrClasses.front();
  QStringList shown;
  for (const std::string& entry : m_astrClasses) shown << kdr::widgetText(entry);
  m_pComboClasses->addItems(shown);
  const int found = findPrefix(shown, kdr::widgetText(m_strClass));
  m_pComboClasses->setCurrentIndex(found);
  if (found < 0) m_strClass.clear();
  EnableOkButton();
}

void CDlgCodelistType::ReadCodelistTypes() {
  // Clearing and refilling would otherwise fire the selection handler on half-built lists;
  // EnableOkButton is called once at the end instead.
  const QSignalBlocker quiet(m_pListTypes);
  m_pListTypes->clear();
  m_strSelectedTemplate.clear();
  std::string type = kdr::engineText(QString::fromStdString(platform::registry::getProfileString(kSection, kTypeEntry)));
  m_astrTypes = ReadList(std::string(CKDRDefaultValues::TEMPLATE_SECTION) + m_strClass);
  if (type.empty() && !m_astrTypes.empty()) type = m_astrTypes.front();
  QStringList shown;
  for (const std::string& entry : m_astrTypes) shown << kdr::widgetText(entry);
  m_pListTypes->addItems(shown);
  const int found = findPrefix(shown, kdr::widgetText(type));
  if (found >= 0) {
    m_pListTypes->setCurrentRow(found);
    m_pListTypes->item(found)->setSelected(true);
  } else {
    type.clear();
  }
  // The result is already set for the preselected type, before OK is pressed: class "A" and type
  // "B" give "A_B". Later clicks in the list do not change it until OnOK, so a caller must look at
  // DoModal's outcome before using it.
  if (!type.empty()) m_strSelectedTemplate = m_strClass + "_" + type;
  EnableOkButton();
}

void CDlgCodelistType::OnSelChangeClasses() {
  m_strClass = m_pComboClasses->currentIndex() < 0 ? std::string() : kdr::engineText(m_pComboClasses->currentText());
  ReadCodelistTypes();
  EnableOkButton();
}

// The null test covers calls made before OnInitDialog has bound the list.
bool CDlgCodelistType::OnEnableOk() { return m_pListTypes && !m_pListTypes->selectedItems().isEmpty(); }

void CDlgCodelistType::OnOK() {
  CDialogEx::OnOK();
  // A double click calls OnOK directly, without going through OnEnableOk, so the selection is
  // tested again here. With none, the result is emptied and the profile keeps its former choice.
  if (!m_pListTypes || m_pListTypes->selectedItems().isEmpty()) {
    m_strSelectedTemplate.clear();
    return;
  }
  const QString type = m_pListTypes->selectedItems().front()->text();
  m_strSelectedTemplate = m_strClass + "_" + kdr::engineText(type);
  // The profile holds UTF-8, so the class goes back through widget text; ReadClasses makes the
  // reverse conversion.
  platform::registry::writeProfileString(kSection, kClassEntry, kdr::widgetText(m_strClass).toStdString());
  platform::registry::writeProfileString(kSection, kTypeEntry, type.toStdString());
}
