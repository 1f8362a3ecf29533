#pragma once
// The live sample pane of an edit window: what the format makes of the string being
// edited, set by the editor pane.

#include "format/editor/DraloTextView.h"

class CDraloViewPre : public CDraloTextView {
 public:
  explicit CDraloViewPre(QWidget* parent = nullptr) : CDraloTextView(parent) {}
  void SetText(const QString& text) { SetWindowText(text); }
};
