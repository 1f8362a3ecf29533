/*
 * Lets the user choose serial port settings and keeps the result in settings_ and endCharacters_.
 * BuildTemplate makes the combo boxes, OnInitDialog fills them by control id and OnOK reads the
 * choices back, so the boxes must exist before either of the other two runs. A change of data bits
 * also resets the parity box.
 */
#include "road-alignment/app/CommSettingsDlg.h"

#include "platform/registry/Registry.h"
#include "platform/serial/PortMap.h"
#include "platform/text/Numbers.h"
#include "road-alignment/app/HalvoIds.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

namespace halvo {

CCommSettingsDlg::CCommSettingsDlg(QWidget* parent) : Dialog(IDD_COMM_SETTINGS, parent) {
  setWindowTitle(QString::fromUtf8("设置通讯参数"));
}

QStringList CCommSettingsDlg::registeredPorts() {
  using namespace platform::registry;
  QStringList ports;
  // The port name is the value's data, not its name; values that are empty or cannot be read as a
  // string are skipped.
  for (const std::string& name : valueNames(Hive::LocalMachine, platform::serial::kSerialCommKey))
    if (const auto port = readString(Hive::LocalMachine, platform::serial::kSerialCommKey, name); port && !port->empty())
      ports << QString::fromStdString(*port);
  // With no port registered, COM1 to COM8 are offered.
  if (ports.isEmpty())
    for (int n = 1; n <= 8; ++n) ports << QString("COM%1").arg(n);
  return ports;
}

void CCommSettingsDlg::BuildTemplate() {
  auto* form = new QFormLayout(TemplateArea());
  const std::pair<int, const char*> fields[] = {{IDC_PORT, "端口号"},     {IDC_BAUD, "波特率"},
                                                {IDC_DATA_BITS, "数据位"}, {IDC_PARITY, "校验位"},
                                                {IDC_STOP_BITS, "停止位"}, {IDC_END_CHARS, "尾标志"}};
  for (const auto& [id, label] : fields) {
    auto* combo = new QComboBox;
    combo->setEditable(true);
    SetControl(id, combo);
    form->addRow(new QLabel(QString::fromUtf8(label)), combo);
  }
  // The base dialog's cancel button, when there is one, gets this dialog's own control id.
  if (QPushButton* cancel = CancelButton()) SetControl(IDC_CANCEL_SETTINGS, cancel);
}

bool CCommSettingsDlg::OnInitDialog() {
  const auto fill = [this](int id, const QStringList& entries) {
    // The cast relies on BuildTemplate having put a QComboBox under each id passed in.
    auto* combo = static_cast<QComboBox*>(GetDlgItem(id));
    combo->clear();
    QStringList sorted = entries;
    // Sorted as text, not by value: "19200" comes before "2400", so it is the baud rate selected
    // at first.
    sorted.sort();
    combo->addItems(sorted);
    combo->setCurrentIndex(0);
    return combo;
  };
  fill(IDC_PORT, registeredPorts());
  fill(IDC_BAUD, {"2400", "4800", "9600", "19200"});
  QComboBox* dataBits = fill(IDC_DATA_BITS, {"7", "8"});
  // After sorting, "7" is selected, so "8" is set explicitly.
  dataBits->setCurrentText("8");
  fill(IDC_PARITY, {"None"});
  fill(IDC_STOP_BITS, {"1"});
  fill(IDC_END_CHARS, {"CR/LF"});
  // Connected after the boxes are filled, so the slot answers only later changes.
  connect(dataBits, &QComboBox::currentTextChanged, this, &CCommSettingsDlg::onDataBitsChanged);
  return Dialog::OnInitDialog();
}

void CCommSettingsDlg::onDataBitsChanged(const QString& text) {
  auto* parity = static_cast<QComboBox*>(GetDlgItem(IDC_PARITY));
  // The box is editable, so half-typed text arrives here too; anything but 7 or 8 leaves the
  // parity box alone.
  if (text == "8" || text == "7") {
    parity->clear();
    parity->addItem(text == "8" ? "None" : "Even");
    parity->setCurrentIndex(0);
  }
}

void CCommSettingsDlg::OnOK() {
  settings_.portName = GetDlgItemText(IDC_PORT).toStdString();
  settings_.baudRate = static_cast<std::uint32_t>(platform::text::crtAtol(GetDlgItemText(IDC_BAUD).toStdString()));
  settings_.dataBits = static_cast<int>(platform::text::crtAtol(GetDlgItemText(IDC_DATA_BITS).toStdString()));
  // Derived from the data bits, not read from the parity box: 7 gives 2, where the box offers
  // Even, and 8 gives 0, where it offers None.
  settings_.parity = settings_.dataBits == 7 ? 2 : 0;
  settings_.stopBits = 0;
  endCharacters_ = "\r\n";
  // The fields are set before the base class handles OK, so they are complete by then.
  Dialog::OnOK();
}

}  // namespace halvo
