/*
 * Shows the header data of one format and lets three of its texts be edited. SetContext comes
 * before the dialog opens; OnInitDialog copies the header into the string members, DoDataExchange
 * moves them to and from the controls, and OnOK writes the edited ones back. The members hold GBK
 * text, converted to QString only for display.
 */
#include "format/editor/FormatPropertiesDlg.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "format/engine/FrtFormat.h"
#include "platform/ui/MessageBoxType.h"
#include "format/engine/Utility.h"
#include "platform/text/qt/QtText.h"

namespace {

namespace ui = platform::ui;

constexpr unsigned kOutputOnly = 1253;
constexpr unsigned kNoKind = 1256;
constexpr unsigned kCurrentFormat = 1257;

QString EngineText(unsigned id) { return platform::text::fromGbk(CUtility::LoadResString(id)); }

}  // namespace

CFormatPropertiesDlg::CFormatPropertiesDlg(QWidget* parent) : Dialog(IDD, parent) {}

// The format is kept as a plain pointer and written to in OnOK, so it must outlive the open
// dialog. An empty name falls back to a resource text for the caption.
void CFormatPropertiesDlg::SetContext(FrtFormat* format, const std::string& nameText) {
  m_pFormat = format;
  m_strCaptionSuffix = nameText.empty() ? CUtility::LoadResString(kCurrentFormat) : nameText;
}

void CFormatPropertiesDlg::BuildTemplate() {
  auto* layout = new QFormLayout(TemplateArea());
  const struct {
    int id;
    const char* label;
    bool enabled;
  } rows[] = {{IDC_NAME, "名称：", false},     {IDC_VERSION, "版本：", false},   {IDC_APPLICATION, "作者：", true},
              {IDC_COMPANY, "公司：", true},   {IDC_DATE, "创建日期：", false},  {IDC_INSTRUMENT, "仪器类型：", false},
              {IDC_KIND, "格式类型：", false}, {IDC_COMMENT, "说明：", true}};
  for (const auto& row : rows) {
    QWidget* edit = nullptr;
    if (row.id == IDC_COMMENT) {
      edit = new QPlainTextEdit(TemplateArea());
    } else {
      auto* line = new QLineEdit(TemplateArea());
      // Only single-line edits can limit typing this way. The comment box is a QPlainTextEdit,
      // which has no such limit, so its length is checked in DoDataExchange.
      if (row.enabled) line->setMaxLength(kMaxEditedText);
      edit = line;
    }
    edit->setEnabled(row.enabled);
    layout->addRow(QString::fromUtf8(row.label), edit);
    SetControl(row.id, edit);
  }
  OkButton()->setText(QString::fromUtf8("确认"));
  CancelButton()->setText(QString::fromUtf8("取消"));
}

bool CFormatPropertiesDlg::OnInitDialog() {
  // The members are filled before the base class initialises the dialog, so that they are ready
  // when the controls take their texts. Without a format they keep what they held.
  if (m_pFormat) {
    const FrtFileHeader& header = m_pFormat->Header();
    m_strApplication = header.Application();
    m_strComment = header.Comment();
    m_strCompany = header.Company();
    m_strDate = header.Date();
    m_strInstrument = header.Instrument();
    m_strName = m_pFormat->GetName();
    m_strVersion = header.Version();
    const int kinds = m_pFormat->Kinds();
    // Kinds 1 to 4 select consecutive resource ids: 1 gives 1253 and 3 gives 1255. 4 gives 1256,
    // the same id that 0 and values outside the range fall back to.
    m_strKind = platform::text::toGbk(EngineText(kinds >= 1 && kinds <= 4 ? kOutputOnly + kinds - 1 : kNoKind));
  }
  Dialog::OnInitDialog();
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowTitle(QString::fromUtf8("属性 -") + platform::text::fromGbk(m_strCaptionSuffix));
  return true;
}

// Each length check follows the transfer of its own text because it tests the member just filled.
// The disabled fields are transferred too, but OnOK never writes them to the header.
void CFormatPropertiesDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_Text(dx, IDC_NAME, m_strName);
  ui::DDX_Text(dx, IDC_VERSION, m_strVersion);
  ui::DDX_Text(dx, IDC_APPLICATION, m_strApplication);
  ui::DDV_MaxChars(dx, m_strApplication, kMaxEditedText);
  ui::DDX_Text(dx, IDC_COMPANY, m_strCompany);
  ui::DDV_MaxChars(dx, m_strCompany, kMaxEditedText);
  ui::DDX_Text(dx, IDC_DATE, m_strDate);
  ui::DDX_Text(dx, IDC_INSTRUMENT, m_strInstrument);
  ui::DDX_Text(dx, IDC_KIND, m_strKind);
  ui::DDX_Text(dx, IDC_COMMENT, m_strComment);
  ui::DDV_MaxChars(dx, m_strComment, kMaxEditedText);
}

// A failed exchange leaves the dialog open and the header untouched. Without a format the dialog
// just closes with IDOK.
void CFormatPropertiesDlg::OnOK() {
  // Only the three edited texts are checked: a shown name longer than the field the
  // original kept for it must not make OK impossible.
  if (!UpdateData(true)) return;
  if (m_pFormat) {
    FrtFileHeader& header = m_pFormat->Header();
    // Compared before the setters run, as afterwards header and members would agree and no change
    // could be seen. Editing only the company, for example, sets the flag, while confirming
    // without edits clears it.
    m_bChanged = header.Application() != m_strApplication || header.Company() != m_strCompany ||
                 header.Comment() != m_strComment;
    header.SetApplication(m_strApplication);
    header.SetCompany(m_strCompany);
    header.SetComment(m_strComment);
  }
  EndDialog(ui::IDOK);
}
