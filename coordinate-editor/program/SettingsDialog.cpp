/*
 * Edits the caller's unit settings through two combo boxes, where the chosen unit decides which
 * precisions are offered. Both boxes carry the real values as item data, and the code reads that
 * data back, not the displayed text. OnInitDialog numbers the units before FillDecimals asks for
 * the current one. OnOK copies the choices to the settings and writes them to the profile.
 */
#include "coordinate-editor/program/SettingsDialog.h"

#include "coordinate-editor/program/MirelIds.h"
#include "coordinate-editor/program/ProgramSettings.h"
#include "platform/text/CrtFormat.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>

#include <cmath>

namespace {
constexpr int kFirstDecimals = 3;
}

// The settings are kept by pointer and stay the caller's, so they must outlive the dialog; null
// leaves the dialog without anything to edit.
CSettingsDialog::CSettingsDialog(QWidget* parent, mirel::UnitSettings* settings)
    : CDialogEx(mirel::IDD_SETTINGS, parent), m_pSettings(settings) {}

QComboBox* CSettingsDialog::Units() const { return qobject_cast<QComboBox*>(GetDlgItem(IDC_UNITS)); }

QComboBox* CSettingsDialog::Precision() const { return qobject_cast<QComboBox*>(GetDlgItem(IDC_PRECISION)); }

void CSettingsDialog::BuildTemplate() {
  setWindowTitle(QStringLiteral("Settings"));
  auto* layout = new QFormLayout(TemplateArea());
  auto* units = new QComboBox(TemplateArea());
  units->addItem(QStringLiteral("m"));
  auto* precision = new QComboBox(TemplateArea());
  layout->addRow(QStringLiteral("Units:"), units);
  layout->addRow(QStringLiteral("Precision:"), precision);
  SetControl(IDC_UNITS, units);
  SetControl(IDC_PRECISION, precision);
  // Connected after "m" was added, because adding the first item already changes the index and
  // would run FillDecimals too early.
  connect(units, &QComboBox::currentIndexChanged, this, [this] { OnSelChangeUnits(); });
  OkButton()->setText(QStringLiteral("Confirm"));
  CancelButton()->setText(QStringLiteral("Cancel"));
}

bool CSettingsDialog::OnInitDialog() {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  CDialogEx::OnInitDialog();
  if (m_pSettings == nullptr) return false;
  // A zero in either field means not loaded yet, and both are then read from the profile.
  if (m_pSettings->unit == 0 || m_pSettings->decimals == 0) *m_pSettings = mirel::ReadUnitSettings();
  QComboBox* units = Units();
  for (int i = 0; i < units->count(); ++i) units->setItemData(i, i + 1);
  // Keeps the selection from triggering FillDecimals; the direct call below runs it once, even if
  // the index did not change.
  const QSignalBlocker quiet(units);
  // A unit beyond the list selects nothing: unit 2 with one entry gives -1. Precision then stays
  // empty, and OnOK finds no valid data and keeps both stored values.
  units->setCurrentIndex(m_pSettings->unit - 1 < units->count() ? m_pSettings->unit - 1 : -1);
  FillDecimals();
  return true;
}

void CSettingsDialog::OnSelChangeUnits() { FillDecimals(); }

void CSettingsDialog::FillDecimals() {
  if (m_pSettings == nullptr) return;
  const int unit = Units()->currentData().toInt();
  int offered = 0;
  if (unit == mirel::kUnitMetre)
    offered = 3;
  else if (unit == mirel::kUnitUsSurveyFoot)
    offered = 2;
  else
    return;
  QComboBox* precision = Precision();
  precision->clear();
  int selected = -1;
  for (int i = 0; i < offered; ++i) {
    const int decimals = i + kFirstDecimals;
    // The step shown is ten to the minus decimals: 3 gives "0.001", 5 gives "0.00001".
    const std::string text = platform::text::crtFormat("%1.*lf", decimals, std::pow(10.0, -decimals));
    precision->addItem(QString::fromStdString(text), decimals);
    if (decimals == m_pSettings->decimals) selected = i;
  }
  // Decimals that are not offered fall back to the first entry, so 7 becomes 3 once the user
  // confirms.
  precision->setCurrentIndex(selected >= 0 ? selected : 0);
}

void CSettingsDialog::OnOK() {
  if (m_pSettings != nullptr) {
    const QVariant unit = Units()->currentData();
    const QVariant decimals = Precision()->currentData();
    if (unit.isValid()) m_pSettings->unit = static_cast<std::uint8_t>(unit.toInt());
    if (decimals.isValid()) m_pSettings->decimals = static_cast<std::uint8_t>(decimals.toInt());
    mirel::WriteUnitSettings(*m_pSettings);
  }
  CDialogEx::OnOK();
}
