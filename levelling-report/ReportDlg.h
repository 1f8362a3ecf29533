#pragma once
// The report dialog: opens the template of the levelling order from the program's folder,
// gives it the header and result values of the data source "Levra" as parameters and the
// station rows of Observation_tbl, and shows it in the viewer. Any failure (template
// missing or damaged, a parameter the template lacks, a database error) is shown, then
// "报表未生成！", and the viewer stays empty.

#include "levelling-report/core/ReportTemplate.h"
#include "platform/ui/Dialog.h"

#include <QString>
#include <filesystem>
#include <memory>

namespace quenta {

class CReportViewer;

class CReportDlg : public platform::ui::Dialog {
  Q_OBJECT

 public:
  static constexpr unsigned kTemplate = 129;
  static constexpr int kViewer = 1030;

  // programFolder: where "Second.rpt" and "ThirdandFour.rpt" lie (the executable's folder
  // when empty).
  explicit CReportDlg(QWidget* parent = nullptr, QString programFolder = {});
  ~CReportDlg() override;

  // 0 second order; 1 and 2 third and fourth; another value says "模板不存在！".
  void SetTemplateKind(int kind);
  // The level measurement file the report is made of (its bytes): the report's PDF and print
  // to a file start beside it.
  void SetDataFile(const std::filesystem::path& file) { dataFile_ = file; }
  int TemplateKind() const { return kind_; }
  // The template of the kind in the program folder; empty for no kind.
  QString TemplatePath() const;
  // The template at path with its parameters and station rows, or none after a message.
  std::unique_ptr<Report> OpenReport(const QString& path);

  const Report* OpenedReport() const { return report_.get(); }
  CReportViewer* Viewer() const { return viewer_; }

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  int kind_ = -1;
  QString folder_;
  std::filesystem::path dataFile_;
  std::unique_ptr<Report> report_;
  CReportViewer* viewer_ = nullptr;
};

}  // namespace quenta
