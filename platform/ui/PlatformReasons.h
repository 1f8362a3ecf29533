#pragma once
// The platform's reasons as a program shows them: platform/fs and its neighbours write their
// messages in English ("cannot write /a/b.frt: it is a FIFO, not a regular file", the C
// library's error texts); a program whose resources are Chinese shows the opening verb and
// the reason in Chinese, from one table, and the names in between as they read (the disk's
// bytes through platform/text shownName: a name in GBK bytes as its characters; a path of this
// machine by its drive form, a part in GBK bytes beside its UTF-8 twin marked "(GBK)"). English
// programs show the message so too. The system's error texts, in Chinese from
// SystemErrorTexts.h, are part of the table. UTF-8.

#include <string>
#include <vector>

namespace platform::ui {

std::string shownReason(const std::string& message);
// A kind of file as platform/fs describeFileType names it ("a FIFO"), in the program's language.
std::string shownFileKind(const std::string& kind);
// The English phrases the table knows (with %1 and %2 where names and numbers stand), the
// system's error texts included: what every phrase the platform writes must be part of.
std::vector<std::string> KnownReasonPhrases();

}  // namespace platform::ui
