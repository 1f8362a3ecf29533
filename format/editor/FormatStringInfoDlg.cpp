/*
 * Shows and edits the descriptive texts of one record owned by the caller. The template is built
 * in three groups, and the exchange then moves texts directly between the controls and the record,
 * without a copy in between. Fields that merely inform are disabled, while author and description
 * can be typed and are checked for length.
 */
#include "format/editor/FormatStringInfoDlg.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <chrono>

#include "format/engine/LongDate.h"

namespace ui = platform::ui;

CFormatStringInfoDlg::CFormatStringInfoDlg(CFormatStringInfo* record, QWidget* parent)
    : CDialogEx(IDD, parent), m_pRecord(record) {}

void CFormatStringInfoDlg::BuildTemplate() {
  auto* layout = new QVBoxLayout(TemplateArea());
  const auto group = [this, layout](const char* title) {
    auto* box = new QGroupBox(QString::fromUtf8(title), TemplateArea());
    layout->addWidget(box);
    return new QFormLayout(box);
  };
  // Adds one labelled row and registers its edit under the control id, which is how DoDataExchange
  // finds it. Disabled rows get no length limit, so a long name or template is not cut when shown.
  const auto line = [this](QFormLayout* form, int id, const char* label, bool enabled) {
    auto* edit = new QLineEdit(TemplateArea());
    edit->setEnabled(enabled);
    if (enabled) edit->setMaxLength(kMaxText);
    form->addRow(QString::fromUtf8(label), edit);
    SetControl(id, edit);
  };
  QFormLayout* string = group("格式串");
  line(string, IDC_NAME, "名称：", false);
  line(string, IDC_LENGTH, "长度：", false);
  QFormLayout* context = group("所处上下文");
  line(context, IDC_TEMPLATE, "模板：", false);
  line(context, IDC_BLOCK_TYPE, "数据块类型：", false);
  QFormLayout* info = group("信息");
  line(info, IDC_AUTHOR, "作者：", true);
  // QPlainTextEdit has no maximum length of its own, so the description is limited by the check in
  // DoDataExchange, not while typing.
  auto* description = new QPlainTextEdit(TemplateArea());
  info->addRow(QString::fromUtf8("说明："), description);
  SetControl(IDC_DESCRIPTION, description);
  line(info, IDC_DATE, "创建日期：", false);
  OkButton()->setText(QString::fromUtf8("确定"));
  CancelButton()->setText(QString::fromUtf8("取消"));
}

bool CFormatStringInfoDlg::OnInitDialog() {
  // The date is written before the base class initialises the dialog, so it is in place for the
  // first exchange. It goes into the record itself and therefore stays there whichever button
  // closes the dialog.
  if (m_pRecord && m_pRecord->m_strCreationDate.empty())
    m_pRecord->m_strCreationDate = LongDateText(std::chrono::system_clock::now());
  CDialogEx::OnInitDialog();
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowTitle(QString::fromUtf8("格式串的属性"));
  return true;
}

void CFormatStringInfoDlg::DoDataExchange(ui::DataExchange& dx) {
  // Without a record there is nothing to exchange, and the dialog opens with empty fields.
  if (!m_pRecord) return;
  ui::DDX_Text(dx, IDC_NAME, m_pRecord->m_strName);
  ui::DDX_Text(dx, IDC_LENGTH, m_pRecord->m_strLength);
  ui::DDX_Text(dx, IDC_TEMPLATE, m_pRecord->m_strTemplate);
  ui::DDX_Text(dx, IDC_BLOCK_TYPE, m_pRecord->m_strBlockType);
  ui::DDX_Text(dx, IDC_AUTHOR, m_pRecord->m_strAuthor);
  ui::DDV_MaxChars(dx, m_pRecord->m_strAuthor, kMaxText);
  ui::DDX_Text(dx, IDC_DESCRIPTION, m_pRecord->m_strDescription);
  ui::DDV_MaxChars(dx, m_pRecord->m_strDescription, kMaxText);
  ui::DDX_Text(dx, IDC_DATE, m_pRecord->m_strCreationDate);
}
