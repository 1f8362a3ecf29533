/*
 * Gives the program's dialogs a shared start and end, and provides the message boxes they raise. A
 * derived OnInitDialog calls the base one first and may then call EndAtInit. That leaves a mark
 * and a result which exec reads later, so initialisation must run before exec. Link and
 * activeDocumentLink settle which document's instrument a dialog talks to, and the showMessage
 * overloads all meet in showWith, which fills one prompt message.
 */
#include "software-upload/application/windows/FenloDialog.h"

#include "software-upload/application/document/FenloDoc.h"
#include "software-upload/engine/UploadTexts.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"

namespace {
constexpr int kHelpButton = 57670;
}

CFenloDialog::CFenloDialog(unsigned templateId, QWidget* parent, const CFenloDoc* document)
    : CDialogEx(templateId, parent), document_(document) {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

bool CFenloDialog::OnInitDialog() {
  // Cleared before anything else, so a dialog object that is run again starts unmarked. A derived
  // class must call EndAtInit after this method, or the mark is lost here.
  endedAtInit_ = false;
  const bool result = CDialogEx::OnInitDialog();
  if (QWidget* help = GetDlgItem(kHelpButton)) help->hide();
  return result;
}

void CFenloDialog::EndAtInit(int result) {
  endedAtInit_ = true;
  initResult_ = result;
}

int CFenloDialog::exec() {
  // The base exec is not entered at all for a dialog that ended in its initialisation.
  if (endedAtInit_) return initResult_;
  return CDialogEx::exec();
}

fenlo::InstrumentLink CFenloDialog::Link() const {
  if (document_ != nullptr) return document_->Link();
  return fenlo::activeDocumentLink();
}

namespace fenlo {

namespace {

platform::prompt::Answer showWith(const platform::prompt::Question* question, const std::string& text, unsigned textId,
                                  unsigned captionId, platform::prompt::Icon icon) {
  platform::prompt::Message message;
  message.text = text;
  message.caption = upload::textUtf8(captionId);
  message.question = question;
  message.icon = icon;
  // The id goes along even when the caller supplied its own text, so the message still names the
  // table entry it came from.
  message.stringId = textId;
  return platform::prompt::show(message);
}

}  // namespace

platform::prompt::Answer showMessage(unsigned textId, unsigned captionId, platform::prompt::Icon icon) {
  return showWith(nullptr, upload::textUtf8(textId), textId, captionId, icon);
}

platform::prompt::Answer showMessage(const platform::prompt::Question& question, unsigned textId, unsigned captionId,
                                     platform::prompt::Icon icon) {
  return showWith(&question, upload::textUtf8(textId), textId, captionId, icon);
}

platform::prompt::Answer showMessage(const platform::prompt::Question& question, const std::string& text,
                                     unsigned textId, unsigned captionId, platform::prompt::Icon icon) {
  return showWith(&question, text, textId, captionId, icon);
}

InstrumentLink activeDocumentLink() {
  platform::ui::Application* application = platform::ui::Application::Instance();
  platform::ui::MainFrame* frame = application != nullptr ? application->GetMainWnd() : nullptr;
  // The cast also gives null for a document of another class, which then counts as no document.
  if (frame != nullptr)
    if (auto* document = dynamic_cast<CFenloDoc*>(frame->GetActiveDocument())) return document->Link();
  return InstrumentLink();
}

}  // namespace fenlo
