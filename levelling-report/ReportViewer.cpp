#include "levelling-report/ReportViewer.h"

#include "levelling-report/ReportRenderer.h"

#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QVBoxLayout>

namespace quenta {

CReportViewer::CReportViewer(QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this)) {
  layout_->setContentsMargins(0, 0, 0, 0);
}

CReportViewer::~CReportViewer() = default;

void CReportViewer::SetReportSource(const Report* report) {
  report_ = report;
  delete preview_;
  preview_ = nullptr;
}

void CReportViewer::ViewReport() {
  if (!report_) return;
  if (!preview_) {
    preview_ = new QPrintPreviewWidget(this);
    connect(preview_, &QPrintPreviewWidget::paintRequested, this, &CReportViewer::paint);
    layout_->addWidget(preview_);
  }
  preview_->updatePreview();
  preview_->setCurrentPage(1);
}

int CReportViewer::PageCount() const { return preview_ && report_ ? preview_->pageCount() : 0; }

void CReportViewer::paint(QPrinter* printer) {
  if (report_) renderReport(*report_, *printer);
}

}  // namespace quenta
