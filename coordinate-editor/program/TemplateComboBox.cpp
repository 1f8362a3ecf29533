#include "coordinate-editor/program/TemplateComboBox.h"
#include "coordinate-editor/program/MirelTexts.h"

#include "Components/OfficeDatabase/Orvik/DatabaseTask.h"
#include "coordinate-editor/points/LastUsedData.h"
#include "coordinate-editor/program/MirelIds.h"
#include "coordinate-editor/templates/StoredTemplates.h"
#include "Components/OfficeDatabase/startup/OfficeProgramStartup.h"
#include "maker/stores/StoreInterfaces.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/text/qt/QtText.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

constexpr std::size_t kTemplateNameBuffer = 128;

QString noneText() {
  const std::string text = mirel::programText(mirel::IDS_NONE_TEMPLATE);
  return QString::fromStdString(text.empty() ? "<none>" : text);
}

}  // namespace

CTemplateMenu::CTemplateMenu(CTemplateComboBox* comboBox)
    : CPopUpMenu(mirel::IDR_TEMPLATE_MENU, comboBox), m_pComboBox(comboBox) {}

int CTemplateMenu::OnEnableMenuItem(int commandId, unsigned) {
  const bool few = m_pComboBox->count() < 2;
  if (commandId == mirel::ID_DELETE_ALL_TEMPLATES) return few ? 1 : 0;
  if (commandId == mirel::ID_DELETE_TEMPLATE) return few || m_pComboBox->currentIndex() == 0 ? 1 : 0;
  return 0;
}

CTemplateComboBox::CTemplateComboBox(QWidget* owner)
    : QComboBox(owner), m_pMenu(std::make_unique<CTemplateMenu>(this)), m_pOwner(owner) {
  m_pMenu->SetHandler([this](int id) {
    if (id == mirel::ID_DELETE_TEMPLATE) OnDeleteTemplate();
    if (id == mirel::ID_DELETE_ALL_TEMPLATES) OnDeleteAllTemplates();
  });
  // The attach result is not needed here: the list only reads the project database.
  office_startup::AttachToOfficeDatabase(orvik::CApplicationInfo::ThisProcess(office_startup::kSuiteRegistryKey));
  m_pProjectDb = static_cast<IProjDb*>(orvik::IDatabaseTask::QueryInterface(1));
}

CTemplateComboBox::~CTemplateComboBox() {
  if (m_pProjectDb) m_pProjectDb->ReleaseInterface();
}

void CTemplateComboBox::ResetList() {
  clear();
  addItem(noneText(), 0);
  setCurrentIndex(0);
}

void CTemplateComboBox::FillTemplates() {
  ResetList();
  // Cleared before reading and set only once the names have arrived, so a failed read keeps
  // OnDeleteAllTemplates from acting.
  m_bFilled = false;
  if (!m_pProjectDb) return;
  try {
    const std::vector<std::string> names = mirel::StoredTemplateNames(*m_pProjectDb);
    m_bFilled = true;
    const std::string remembered = platform::profile::getString(mirel::kMirelProfile, mirel::kSectionLastUsedData,
                                                                mirel::kKeyLastUsedTemplate, "", kTemplateNameBuffer);
    int match = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
      addItem(platform::text::fromGbk(names[i]), static_cast<int>(i + 1));
      if (names[i] == remembered) match = static_cast<int>(i);
    }
    // With a remembered name the matching template, or the first one when it is gone.
    setCurrentIndex(!remembered.empty() && count() > 1 ? match + 1 : 0);
  } catch (orvik::CDatabaseTaskException& exception) {
    orvik::IDatabaseTask::DefaultExceptionHandler(exception, 0);
    ResetList();
  }
}

std::optional<std::string> CTemplateComboBox::GetSelectedTemplateName() const {
  // Tests the item data and not the text, which depends on the program's text table.
  if (currentIndex() < 0 || currentData().toInt() == 0) return std::nullopt;
  return platform::text::toGbk(currentText());
}

void CTemplateComboBox::OnDeleteTemplate() {
  const int index = currentIndex();
  if (index <= 0 || !m_pProjectDb) return;
  try {
    // The database goes first: if it throws, the entry stays in the list.
    mirel::DeleteStoredTemplate(*m_pProjectDb, platform::text::toGbk(currentText()));
    removeItem(index);
    setCurrentIndex(index < count() ? index : count() - 1);
  } catch (orvik::CDatabaseTaskException& exception) {
    orvik::IDatabaseTask::DefaultExceptionHandler(exception, 0);
  }
}

void CTemplateComboBox::OnDeleteAllTemplates() {
  if (!m_bFilled || !m_pProjectDb) return;
  try {
    mirel::DeleteAllStoredTemplates(*m_pProjectDb);
    ResetList();
  } catch (orvik::CDatabaseTaskException& exception) {
    orvik::IDatabaseTask::DefaultExceptionHandler(exception, 0);
  }
}

// Accepted without calling the base class, so keys neither change the selection nor travel on to
// the parent.
void CTemplateComboBox::keyPressEvent(QKeyEvent* event) { event->accept(); }

void CTemplateComboBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    // The menu acts on the current selection; returning here keeps the drop-down list closed.
    m_pMenu->Activate(event->globalPosition().toPoint(), CPopUpMenu::TPM_RIGHTBUTTON);
    return;
  }
  QComboBox::mousePressEvent(event);
}
