/*
 * Turns string ids into message boxes and file choices. The box functions load their texts through
 * text(), fill a Message and hand back the answer of platform::prompt::show; chooseFile sets up
 * the file dialog and returns the chosen path as a string.
 */
#include "road-alignment/app/HalvoPrompts.h"

#include "maker/uxk002/CustomFileDialog.h"
#include "platform/strings/StringTable.h"
#include "platform/text/NameSeparators.h"
#include "platform/ui/MessageBoxType.h"
#include "platform/ui/PlatformReasons.h"
#include "road-alignment/engine/HalvoTexts.h"
#include "platform/text/qt/QtText.h"

#include <filesystem>

namespace halvo {

using platform::prompt::Answer;
using platform::prompt::Buttons;
using platform::prompt::Icon;
using platform::prompt::Message;

namespace {

// The order matters: loadString can find the text only after halvoText has registered the table.
std::string text(unsigned id) {
  halvoText(id);  // registers the table
  return platform::strings::loadString(kHalvoModule, id);
}

}  // namespace

namespace {

// A null question makes a plain notice, and caption id 0 selects the default caption, so 0 cannot
// name a caption of its own.
Answer boxOf(const platform::prompt::Question* question, unsigned textId, Icon icon, unsigned captionId) {
  Message message;
  message.text = text(textId);
  message.caption = text(captionId ? captionId : kTextNotice);
  message.question = question;
  message.icon = icon;
  message.stringId = textId;
  return platform::prompt::show(message);
}

}  // namespace

Answer halvoBox(unsigned textId, Icon icon, unsigned captionId) { return boxOf(nullptr, textId, icon, captionId); }

Answer halvoAsk(const platform::prompt::Question& question, unsigned textId, Icon icon, unsigned captionId) {
  return boxOf(&question, textId, icon, captionId);
}

Answer halvoError(unsigned textId, const std::string& first, const std::string& second) {
  Message message;
  message.text = platform::strings::insertArgs(text(textId), {platform::ui::shownReason(first), platform::ui::shownReason(second)});
  message.caption = text(kTextError);
  message.icon = Icon::Error;
  message.stringId = textId;
  return platform::prompt::show(message);
}

std::string chooseFile(QWidget* parent, bool open, const QString& defaultExtension, unsigned filterId,
                       const std::filesystem::path& document) {
  // An extension "ipt" gives "*.ipt" as initial name; an empty extension gives none, and the name
  // field is then left alone.
  const QString initialName = defaultExtension.isEmpty() ? QString() : "*." + defaultExtension;
  CCustomFileDialog dialog(0, open, nullptr, defaultExtension, QString(),
                           CCustomFileDialog::OFN_HIDEREADONLY | CCustomFileDialog::OFN_OVERWRITEPROMPT |
                               (open ? CCustomFileDialog::OFN_FILEMUSTEXIST : 0u),
                           QString::fromStdString(text(filterId)), parent);
  // The document's folder, else the folder of the file last opened or saved here, never the
  // program's.
  dialog.setStartFolder("Halvo.Files", document.empty() ? std::filesystem::path() : document.parent_path());
  // The document's own name takes precedence over the pattern, but only for a save. Opening, or
  // saving without a document, falls back to the pattern.
  if (!open && !document.empty())
    dialog.selectFile(platform::text::fromFileName(document.filename().string()));
  else if (!initialName.isEmpty())
    dialog.selectFile(initialName);
  if (dialog.DoModal() != platform::ui::IDOK) return {};
  return dialog.GetPath().string();
}

std::string fileNameOf(const std::string& path) {
  // With the last separator at index 4 the name starts at 5. A path without a separator is
  // returned whole, and one ending in a separator gives an empty name, since substr accepts a
  // start equal to the length.
  const std::size_t slash = platform::text::findLastNameSeparator(path);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace halvo
