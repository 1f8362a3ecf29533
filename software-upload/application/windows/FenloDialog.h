#pragma once
// The base of the program's dialogs: no context help, no Help button, an initialisation that
// may end the dialog before it is shown (EndAtInit: DoModal then answers that result and no
// window appears), and the instrument link of the document the dialog works for (the one it
// was given, else the active document of the main window).

#include "software-upload/application/document/EngineSession.h"
#include "maker/uxk002/DialogEx.h"
#include "platform/prompt/Prompt.h"

class CFenloDoc;

class CFenloDialog : public CDialogEx {
  Q_OBJECT

 public:
  CFenloDialog(unsigned templateId, QWidget* parent, const CFenloDoc* document = nullptr);

  int exec() override;

 protected:
  bool OnInitDialog() override;
  // Ends the dialog from its initialisation, before it is shown.
  void EndAtInit(int result);
  fenlo::InstrumentLink Link() const;

 private:
  const CFenloDoc* document_;
  bool endedAtInit_ = false;
  int initResult_ = 0;
};

namespace fenlo {
// A message box with the texts of textId and captionId of the program's table: a notice, or
// the question of its descriptor.
platform::prompt::Answer showMessage(unsigned textId, unsigned captionId, platform::prompt::Icon icon);
platform::prompt::Answer showMessage(const platform::prompt::Question& question, unsigned textId, unsigned captionId,
                                     platform::prompt::Icon icon);
// The same question with textId's text as given (UTF-8), a name put into it.
platform::prompt::Answer showMessage(const platform::prompt::Question& question, const std::string& text,
                                     unsigned textId, unsigned captionId, platform::prompt::Icon icon);
// The link of the main window's active document; the document's defaults when there is none.
InstrumentLink activeDocumentLink();
}  // namespace fenlo
