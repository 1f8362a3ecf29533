#pragma once
// The live sample pane of an edit window: what the format makes of the string being
// edited, set by the editor pane. It prints its text (CDraloTextView).

#include "format/editor/DraloTextView.h"

class CDraloViewPre : public CDraloTextView {
 public:
  explicit CDraloViewPre(QWidget* parent = nullptr);
  void SetText(const QString& text) { SetWindowText(text); }
};
