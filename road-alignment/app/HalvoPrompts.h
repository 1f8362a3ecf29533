#pragma once
// Halvo's message boxes and file choices.

#include "platform/prompt/Prompt.h"

#include <QString>
#include <filesystem>
#include <optional>
#include <string>

class QWidget;

namespace halvo {

// A text of the string table in a box captioned captionId (default "温馨提示！"): a notice, or
// the question of its descriptor.
platform::prompt::Answer halvoBox(unsigned textId, platform::prompt::Icon icon = platform::prompt::Icon::None,
                                  unsigned captionId = 0);
platform::prompt::Answer halvoAsk(const platform::prompt::Question& question, unsigned textId,
                                  platform::prompt::Icon icon, unsigned captionId = 0);
// A text with %1 and %2 filled in, captioned "错误！"; a reason of the platform among them
// (platform/fs's, the serial line's) reads in the program's language, names and numbers as
// they are.
platform::prompt::Answer halvoError(unsigned textId, const std::string& first, const std::string& second = {});

// The open or save file dialog ("*.ipt" as initial name, filtering the list; the framework
// filter of filterId), starting beside document (the file a table was read from or saved to)
// where it has one, else in the folder of the file last chosen here; a save offers document's
// name. The chosen path, or empty when the user cancelled.
std::string chooseFile(QWidget* parent, bool open, const QString& defaultExtension, unsigned filterId,
                       const std::filesystem::path& document = {});

// The file name after the last folder separator.
std::string fileNameOf(const std::string& path);

}  // namespace halvo
