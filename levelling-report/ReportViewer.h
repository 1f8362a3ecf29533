#pragma once
// The report viewer control of the report dialog: empty until a report is given, then a
// print preview of its pages (zoom, page through, print from the preview's own commands).

#include <QWidget>
#include <memory>

class QPrintPreviewWidget;
class QPrinter;
class QVBoxLayout;

namespace quenta {

class Report;

class CReportViewer : public QWidget {
  Q_OBJECT

 public:
  explicit CReportViewer(QWidget* parent = nullptr);
  ~CReportViewer() override;

  // The report shown (not owned; nullptr empties the viewer).
  void SetReportSource(const Report* report);
  // Lays the report out and shows its first page.
  void ViewReport();
  // Pages shown; 0 for an empty viewer.
  int PageCount() const;

 private:
  void paint(QPrinter* printer);

  const Report* report_ = nullptr;
  QVBoxLayout* layout_;
  QPrintPreviewWidget* preview_ = nullptr;
};

}  // namespace quenta
