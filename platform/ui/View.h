#pragma once
// A view: a widget that shows and edits its document, told of changes by OnUpdate, and
// asked to draw pages when the document is printed or previewed (OnPreparePrinting sets
// the page count, OnPrint draws one page).

#include "platform/ui/CommandTarget.h"
#include "platform/ui/PrintInfo.h"

#include <QWidget>

class QPainter;

namespace platform::ui {

class Document;

class View : public QWidget, public CommandTarget {
  Q_OBJECT

 public:
  explicit View(QWidget* parent = nullptr);
  ~View() override;

  Document* GetDocument() const { return document_; }
  void SetDocument(Document* document) { document_ = document; }

  virtual void OnInitialUpdate();
  virtual void OnUpdate(View* sender, long hint, QObject* hintObject);
  // Closes the frame that holds the view.
  void CloseFrame();

  virtual bool OnPreparePrinting(PrintInfo& info) { return true; }
  virtual void OnBeginPrinting(QPainter& painter, PrintInfo& info) {}
  // The framework's rule: with no page count set, only the first page is printed.
  virtual void OnPrepareDC(QPainter& painter, PrintInfo* info);
  virtual void OnPrint(QPainter& painter, PrintInfo& info) { OnDraw(painter); }
  virtual void OnEndPrinting(QPainter& painter, PrintInfo& info) {}
  virtual void OnDraw(QPainter& painter) {}

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Document* document_ = nullptr;
};

}  // namespace platform::ui
