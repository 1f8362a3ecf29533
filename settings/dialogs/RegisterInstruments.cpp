/*
 * Moves instrument names between two lists and stores the right one on Confirm. OnInitDialog fills
 * both lists from CUlmIni; after that the buttons and double-clicks lead to OnAddinstr and
 * OnDelinstr, which move the current row, and the two "all" handlers simply repeat them. The
 * handlers share m_arrInstalled, a copy of the right list in the same order, and the flags that
 * tell which side is enabled. Nothing reaches the store until OnOK hands m_arrInstalled over.
 */
#include "settings/dialogs/RegisterInstruments.h"

#include "platform/text/qt/QtText.h"
#include "platform/ui/MessageBoxType.h"
#include "settings/LibraryResources.h"
#include "settings/UlmApp.h"
#include "settings/UlmIni.h"
#include "settings/dialogs/DialogTemplate.h"
#include "settings/dialogs/LibraryWindows.h"

#include <QListWidget>
#include <QPushButton>

namespace {

struct ToolTip {
  int control;
  unsigned text;
};

// Pairs a control with its string id. OnInitDialog walks this table to set the tooltips and
// OnNeedText searches it, so a new tooltip needs only a new row.
constexpr ToolTip kToolTips[] = {
    {CRegisterInstruments::IDC_ADD, 57698},       {CRegisterInstruments::IDC_REMOVE, 57699},
    {CRegisterInstruments::IDC_AVAILABLE, 57700}, {CRegisterInstruments::IDC_ADD_ALL, 57707},
    {CRegisterInstruments::IDC_REMOVE_ALL, 57708}, {CRegisterInstruments::IDC_INSTALLED, 57701},
};

// Entries keep the store's bytes beside the shown text, so a name that is no clean GBK
// goes back into ulm.ini exactly as it came.
void addEntry(QListWidget* list, const std::string& name) {
  auto* item = new QListWidgetItem(platform::text::fromGbk(name), list);
  item->setData(Qt::UserRole, QByteArray::fromStdString(name));
}

// Reads the stored bytes, not the visible text; row must exist, since the item is used unchecked.
std::string textOf(QListWidget* list, int row) { return list->item(row)->data(Qt::UserRole).toByteArray().toStdString(); }

}  // namespace

CRegisterInstruments::CRegisterInstruments(int needOne, QWidget* parent) : CDialog(IDD, parent), m_bNeedOne(needOne) {
  useProgramMainWindowForWarnings();
  setWindowTitle(QStringLiteral("Register instruments"));
}

CRegisterInstruments::~CRegisterInstruments() = default;

int CRegisterInstruments::DoModal() {
  const LibraryResources resources;
  return CDialog::DoModal();
}

void CRegisterInstruments::BuildTemplate() {
  const DialogTemplate dialog(TemplateArea(), {278, 125});
  dialog.groupBox(QStringLiteral("Terrak Instruments"), {13, 13, 107, 112});
  m_lbAvailable = dialog.listBox({21, 26, 92, 94});
  QPushButton* addAll = dialog.button(QStringLiteral(">>"), {127, 38, 20, 14});
  QPushButton* removeAll = dialog.button(QStringLiteral("<<"), {127, 54, 20, 14});
  QPushButton* add = dialog.button(QStringLiteral(">"), {127, 81, 20, 14});
  QPushButton* remove = dialog.button(QStringLiteral("<"), {127, 97, 20, 14});
  dialog.groupBox(QStringLiteral("Supported instruments"), {156, 13, 107, 112});
  m_lbInstalled = dialog.listBox({164, 26, 92, 94});
  OkButton()->setText(QStringLiteral("Confirm"));
  OkButton()->setDefault(true);
  SetControl(IDC_AVAILABLE, m_lbAvailable);
  SetControl(IDC_INSTALLED, m_lbInstalled);
  SetControl(IDC_ADD_ALL, addAll);
  SetControl(IDC_REMOVE_ALL, removeAll);
  SetControl(IDC_ADD, add);
  SetControl(IDC_REMOVE, remove);
  // Both lists and the four buttons start disabled. OnInitDialog enables a side only if it has
  // entries, in step with m_bAvailableOn and m_bInstalledOn, which start at 0.
  for (QWidget* control : {static_cast<QWidget*>(m_lbAvailable.data()), static_cast<QWidget*>(m_lbInstalled.data()),
                           static_cast<QWidget*>(addAll), static_cast<QWidget*>(removeAll), static_cast<QWidget*>(add),
                           static_cast<QWidget*>(remove)})
    control->setEnabled(false);
  connect(add, &QPushButton::clicked, this, [this] { OnAddinstr(); });
  connect(addAll, &QPushButton::clicked, this, [this] { OnAddAll(); });
  connect(remove, &QPushButton::clicked, this, [this] { OnDelinstr(); });
  connect(removeAll, &QPushButton::clicked, this, [this] { OnDelAll(); });
  connect(m_lbAvailable, &QListWidget::itemDoubleClicked, this, [this] { OnAddinstr(); });
  connect(m_lbInstalled, &QListWidget::itemDoubleClicked, this, [this] { OnDelinstr(); });
}

void CRegisterInstruments::DoDataExchange(CDataExchange& dx) {
  CDialog::DoDataExchange(dx);
  dx.PrepareCtrl(IDC_AVAILABLE);
  dx.PrepareCtrl(IDC_INSTALLED);
}

void CRegisterInstruments::enable(int id, bool on) {
  if (QWidget* control = GetDlgItem(id)) control->setEnabled(on);
}

int CRegisterInstruments::countOf(QListWidget* list) const { return list->count(); }

bool CRegisterInstruments::OnInitDialog() {
  const bool result = CDialog::OnInitDialog();
  for (int i = 0; i < CUlmIni::GetInstrCount(); ++i) addEntry(m_lbAvailable, CUlmIni::GetInstr(i));
  m_arrInstalled.clear();
  CUlmIni::GetInstalledInstruments(m_arrInstalled);
  // From here on, row i of the right list and m_arrInstalled[i] are the same name. OnDelinstr
  // erases by row number, so a change to one must be made to the other at the same position.
  for (const std::string& name : m_arrInstalled) {
    addEntry(m_lbInstalled, name);
    // A registered name is taken off the left, so it is offered on one side only. A name the left
    // list does not have still appears on the right.
    for (int row = 0; row < m_lbAvailable->count(); ++row)
      if (textOf(m_lbAvailable, row) == name) {
        delete m_lbAvailable->takeItem(row);
        break;
      }
  }
  if (m_bNeedOne && m_arrInstalled.empty()) OkButton()->setEnabled(false);
  if (countOf(m_lbAvailable) > 0) {
    m_bAvailableOn = 1;
    enable(IDC_AVAILABLE, true);
    enable(IDC_ADD, true);
    // With a single entry ">>" would do no more than ">", so it takes two to enable it.
    enable(IDC_ADD_ALL, countOf(m_lbAvailable) > 1);
    m_lbAvailable->setCurrentRow(0);
  }
  if (countOf(m_lbInstalled) > 0) {
    m_bInstalledOn = 1;
    enable(IDC_INSTALLED, true);
    enable(IDC_REMOVE, true);
    enable(IDC_REMOVE_ALL, countOf(m_lbInstalled) > 1);
    m_lbInstalled->setCurrentRow(0);
  }
  for (const ToolTip& tip : kToolTips) {
    std::string text;
    if (OnNeedText(tip.control, text)) GetDlgItem(tip.control)->setToolTip(platform::text::fromGbk(text));
  }
  return result;
}

bool CRegisterInstruments::OnNeedText(int controlId, std::string& text) {
  for (const ToolTip& tip : kToolTips)
    if (tip.control == controlId) {
      text = libraryText(tip.text);
      return true;
    }
  return false;
}

// Acts on the current row of the left list and appends the name on the right, which keeps the list
// and m_arrInstalled in the same order.
void CRegisterInstruments::OnAddinstr() {
  const int row = m_lbAvailable->currentRow();
  if (row < 0) return;
  // The name is copied out before takeItem, because the item that holds it is deleted below.
  const std::string name = textOf(m_lbAvailable, row);
  if (!m_bInstalledOn) {
    enable(IDC_INSTALLED, true);
    enable(IDC_REMOVE, true);
    m_bInstalledOn = 1;
  }
  delete m_lbAvailable->takeItem(row);
  if (countOf(m_lbAvailable) == 0) {
    enable(IDC_AVAILABLE, false);
    enable(IDC_ADD, false);
    enable(IDC_ADD_ALL, false);
    m_bAvailableOn = 0;
  } else {
    // Selects the entry above the one that left: after row 3 goes, row 2 is current; after row 0,
    // the new row 0.
    m_lbAvailable->setCurrentRow(row > 0 ? row - 1 : 0);
  }
  addEntry(m_lbInstalled, name);
  m_arrInstalled.push_back(name);
  m_lbInstalled->setCurrentRow(countOf(m_lbInstalled) - 1);
  if (countOf(m_lbInstalled) > 1) enable(IDC_REMOVE_ALL, true);
  // A count of 1 right after an addition means the list was empty before, the one case in which
  // Confirm was disabled.
  if (m_bNeedOne && countOf(m_lbInstalled) == 1) OkButton()->setEnabled(true);
}

// Removes the current row on the right unless its instrument is assigned to a port. A refusal
// leaves the number of entries unchanged, and OnDelAll relies on that to recognise it.
void CRegisterInstruments::OnDelinstr() {
  const int row = m_lbInstalled->currentRow();
  if (row < 0) return;
  const std::string name = textOf(m_lbInstalled, row);
  const int count = countOf(m_lbInstalled);
  if (CUlmIni::IsMapped(name.c_str())) {
    CUlmApp::ShowError(kTextMappedInstrument);
    if (count < 2 || row == count - 1) {
      m_bStopRemoveAll = 1;
    } else {
      m_bSkipped = 1;
      m_lbInstalled->setCurrentRow(row + 1);
    }
    return;
  }
  if (!m_bAvailableOn) {
    enable(IDC_AVAILABLE, true);
    enable(IDC_ADD, true);
    m_bAvailableOn = 1;
  }
  delete m_lbInstalled->takeItem(row);
  m_arrInstalled.erase(m_arrInstalled.begin() + row);
  const int left = countOf(m_lbInstalled);
  if (left == 0) {
    enable(IDC_INSTALLED, false);
    enable(IDC_REMOVE, false);
    m_bInstalledOn = 0;
  } else {
    if (left == 1) enable(IDC_REMOVE_ALL, false);
    // The entry that moved up into the gap becomes current: of four entries, removing row 1
    // selects row 1 again. Removing the last one, row 3, leaves 3 entries, so row >= left and the
    // selection returns to 0.
    m_lbInstalled->setCurrentRow(row >= left || left == 1 ? 0 : row);
  }
  addEntry(m_lbAvailable, name);
  m_lbAvailable->setCurrentRow(countOf(m_lbAvailable) - 1);
  if (countOf(m_lbAvailable) > 1) enable(IDC_ADD_ALL, true);
  if (m_bNeedOne && left == 0) OkButton()->setEnabled(false);
}

void CRegisterInstruments::OnAddAll() {
  while (countOf(m_lbAvailable) > 0) {
    // OnAddinstr does nothing without a current row, which would keep this loop running for ever.
    // Taking row 0 each time also preserves the order: A, B, C arrive as A, B, C.
    m_lbAvailable->setCurrentRow(0);
    OnAddinstr();
  }
}

// Every entry is visited once, in list order: one that is assigned to a port says so and
// stays, the others move to the left.
void CRegisterInstruments::OnDelAll() {
  m_bStopRemoveAll = 0;
  m_bSkipped = 0;
  int row = 0;
  while (row < countOf(m_lbInstalled)) {
    const int before = countOf(m_lbInstalled);
    // Selected anew on each pass, since OnDelinstr moves the selection itself.
    m_lbInstalled->setCurrentRow(row);
    OnDelinstr();
    // Only a refused entry advances the row. With A, B, C and B assigned to a port: A goes and row
    // stays 0, B is refused and row becomes 1, C goes from row 1, and the loop ends with B left.
    if (countOf(m_lbInstalled) == before) ++row;
  }
  if (countOf(m_lbInstalled) > 0) m_lbInstalled->setCurrentRow(0);
}

void CRegisterInstruments::OnOK() {
  if (CUlmIni::StoreInstalledInstruments(m_arrInstalled)) {
    CDialog::OnOK();
    return;
  }
  CUlmApp::ShowError(kTextSettingsCorrupted);
  // A failed store ends the dialog as cancelled, so the caller does not take the list for saved.
  EndDialog(platform::ui::IDCANCEL);
}
