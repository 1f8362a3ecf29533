#include "codelist/library/dialogs/DlgImportCodelist.h"

#include "codelist/library/conversion/CLConverter.h"
#include "codelist/library/conversion/ClcConverter.h"
#include "codelist/library/dialogs/DialogTexts.h"
#include "codelist/library/model/CLException.h"
#include "codelist/library/model/CodelistFilePath.h"
#include "codelist/library/model/LibraryResources.h"
#include "platform/fs/AnsiPath.h"
#include "platform/fs/FileFromText.h"
#include "platform/fs/NameReasons.h"
#include "platform/fs/RemoveFile.h"
#include "platform/fs/TempFolder.h"
#include "platform/prompt/Prompt.h"
#include "platform/prompt/Reasons.h"
#include "platform/strings/StringTable.h"
#include "platform/text/Codepage.h"
#include "platform/text/GbkPath.h"
#include "platform/text/NameSeparators.h"
#include "platform/text/ShownName.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/BackgroundWork.h"
#include "platform/ui/FrameworkTexts.h"
#include "platform/ui/MessageBoxType.h"
#include "platform/ui/ProgramLook.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace {

constexpr unsigned IDS_KDR = 61278;
constexpr unsigned IDS_IMPORT_TITLE = 61285;
constexpr unsigned IDS_IVRA_FILTER_ANY = 61283;
constexpr unsigned IDS_CDE_FILTER = 61447;
constexpr unsigned IDS_IVRA_FILTER = 61448;
constexpr unsigned IDS_COVER_FILE = 61464;
constexpr unsigned IDS_CANNOT_CONVERT = 61307;
constexpr unsigned IDS_IMPORTING = 61485;
const char* const kDefaultTitle = "Import Codelist ";
const char* const kBuiltInFilter = "Ivra files *.ivr|*.ivr|Vint600/800 series codelists *.cde|*.cde||";

std::filesystem::path nativeOf(const std::string& gbk) { return kdr::nativePathOf(gbk); }

}  // namespace

CDlgImportCodelist::CDlgImportCodelist(int kind, const std::string&, QWidget* parent)
    : CCustomFileDialog(218, true, nullptr, QString(), QString(), 2, QString(), parent), kind_(kind) {
  m_ofn.Flags |= OFN_PATHMUSTEXIST;
  const QString title = kdr::libraryText(IDS_IMPORT_TITLE);
  m_ofn.lpstrTitle = title.isEmpty() ? QString::fromLatin1(kDefaultTitle) : title;
  const unsigned filterId = kind == 1 ? IDS_IVRA_FILTER : kind == 2 ? IDS_CDE_FILTER : IDS_IVRA_FILTER_ANY;
  const QString filter = kdr::libraryText(filterId);
  m_ofn.lpstrFilter = filter.isEmpty() ? QString::fromLatin1(kBuiltInFilter) : filter;
  // Beside the active window's code-list file, else where the last import chose its file.
  setStartFolder("Kdr.Import", platform::ui::activeDocumentFolder());
}

CDlgImportCodelist::~CDlgImportCodelist() { DeleteImportedFile(); }

int CDlgImportCodelist::OnFileNameOK() {
  if (const int refused = CCustomFileDialog::OnFileNameOK()) return refused;
  // A private folder of this import's own: no other user can place or read a file there, and
  // no other import (another source of the same name) writes into it. Its text leads back to
  // it, a folder named in GBK bytes (under such a TMPDIR) by those bytes.
  targetFolder_.clear();
  privateFolder_.reset();
  try {
    privateFolder_ = std::make_unique<platform::fs::TempFolder>("kdr-import");
  } catch (const std::runtime_error& failure) {
    ReportRefusal(failure.what());
    return 0;
  }
  const platform::fs::AnsiText folder = platform::fs::ansiFromNative(privateFolder_->path());
  if (folder.text)
    targetFolder_ = *folder.text + "/";
  else
    ReportRefusal(folder.refusal);
  return 0;
}

std::optional<std::string> CDlgImportCodelist::ImportedTitle() const {
  return platform::text::gbkFromDiskName(GetPath().stem().string());
}

std::string CDlgImportCodelist::GetImportedPath() const {
  if (targetFolder_.empty()) return {};
  const std::optional<std::string> title = ImportedTitle();
  if (!title) return {};
  return targetFolder_ + *title + ".crf";
}

std::string CDlgImportCodelist::UnnamableSource() const {
  const std::string name = GetPath().filename().string();
  if (platform::text::findNameSeparator(name) != std::string::npos)
    return "cannot name " + name + " as a code list: its name holds a backslash";
  if (!ImportedTitle()) return platform::fs::nameHasNoGbkText(name);
  return {};
}

std::string CDlgImportCodelist::WithoutPrivateFile(std::string reason) const {
  if (!privateFolder_) return reason;
  // The private file is named as the list it holds ("sample.crf"), without its folder.
  const std::string folder = privateFolder_->path() + "/";
  for (std::size_t at = reason.find(folder); at != std::string::npos; at = reason.find(folder, at))
    reason.erase(at, folder.size());
  return reason;
}

void CDlgImportCodelist::ReportRefusal(const std::string& reason) const {
  // The conversion's message, in the program's text rather than the library's code page: the
  // source as the user reads it, also a name GBK cannot hold; the private file is never
  // named, only the list's.
  const std::string source = platform::fs::shownPathMarked(GetPath());
  const std::string list = platform::text::shownName(GetPath().stem().string()) + ".crf";
  platform::prompt::Message message;
  message.text = platform::strings::insertArgs(kdr::libraryText(IDS_CANNOT_CONVERT).toStdString(), {source, list}) +
                 "\n" + platform::prompt::shownReason(WithoutPrivateFile(reason));
  message.caption = kdr::libraryText(IDS_KDR).toStdString();
  message.icon = platform::prompt::Icon::Error;
  platform::prompt::show(message);
}

void CDlgImportCodelist::ImportSelectedFile() {
  if (targetFolder_.empty()) return;
  if (const std::string refusal = UnnamableSource(); !refusal.empty()) {
    targetFolder_.clear();
    ReportRefusal(refusal);
    return;
  }
  const std::string target = GetImportedPath();
  std::error_code error;
  if (std::filesystem::exists(nativeOf(target), error)) {
    QString text = kdr::libraryText(IDS_COVER_FILE);
    text.replace(QStringLiteral("%1"), kdr::widgetText(target));
    // OK replaces the file there: Enter keeps it.
    TERRAK_QUESTION(kCoverFile, "Kdr", "IDS_COVER_FILE (import)", OkCancel, Cancel, System);
    if (platform::ui::AfxMessageBox(kCoverFile, text.toStdString(), platform::ui::MB_ICONQUESTION,
                                    kdr::libraryText(IDS_KDR).toStdString()) != platform::ui::IDOK) {
      targetFolder_.clear();
      return;
    }
  }
  // The converter reads the source by its bytes (a name or folder in GBK bytes too); its
  // message names the source as the user reads it (its drive path) and the list it would
  // have made.
  const std::string source = platform::text::utf8ToGbk(platform::fs::shownPathMarked(GetPath()));
  const std::string list = *ImportedTitle() + ".crf";
  // A long list converts off the window's thread; Cancel ends it with nothing imported.
  const std::string from = GetPath().string();
  const std::string into = nativeOf(target).string();
  // The library's text is English; a Chinese program says it in its own language.
  const std::string english = kdr::libraryText(IDS_IMPORTING).toStdString();
  const QString importing = QString::fromUtf8(platform::ui::InProgramLanguage(english.c_str(), "正在导入 %1..."))
                                .replace(QStringLiteral("%1"), QString::fromStdString(platform::fs::shownPathMarked(GetPath())));
  try {
    const bool converted = platform::ui::runInBackground(
        parentWidget(), kdr::libraryText(IDS_KDR), importing, QString::fromStdString(platform::ui::texts::cancel()),
        [&from, &into](platform::ui::WorkProgress& progress) {
          const clc::ClcStopCheck stop([&progress] { return progress.stopRequested(); });
          CCLConverter().Convert(from, into);
        });
    if (!converted) {
      targetFolder_.clear();
      return;
    }
  } catch (const CCLConverterException& failure) {
    targetFolder_.clear();
    const bool listed = failure.GetID() == 4;
    CCLConverterException(static_cast<unsigned>(failure.GetID()), source, list, listed ? source + ".ERR" : "",
                          WithoutPrivateFile(failure.GetReason()))
        .ReportError();
    return;
  }
  // A file of another kind converts to nothing: said here, naming the file, rather than
  // as a missing database file when the caller loads it.
  if (!std::filesystem::exists(nativeOf(target), error)) {
    targetFolder_.clear();
    CCLConverterException(0, source, list, {}).ReportError();
  }
}

bool CDlgImportCodelist::DeleteImportedFile() {
  const std::string path = GetImportedPath();
  const bool deleted = !path.empty() && platform::fs::removeFile(nativeOf(path).native());
  privateFolder_.reset();
  return deleted;
}

CDlgImportCodelistWrapper::CDlgImportCodelistWrapper(QWidget* parent) {
  kdr::LibraryResources scope;
  dialog_ = std::make_unique<CDlgImportCodelist>(0, std::string(), parent);
}

CDlgImportCodelistWrapper::~CDlgImportCodelistWrapper() = default;
