#include "codelist/library/dialogs/DlgImportCodelist.h"

#include "codelist/library/conversion/CLConverter.h"
#include "codelist/library/dialogs/DialogTexts.h"
#include "codelist/library/model/CLException.h"
#include "codelist/library/model/CodelistFilePath.h"
#include "codelist/library/model/LibraryResources.h"
#include "platform/fs/AnsiPath.h"
#include "platform/fs/TempFolder.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/MessageBoxType.h"

#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace {

constexpr unsigned IDS_KDR = 61278;
constexpr unsigned IDS_IMPORT_TITLE = 61285;
constexpr unsigned IDS_IVRA_FILTER_ANY = 61283;
constexpr unsigned IDS_CDE_FILTER = 61447;
constexpr unsigned IDS_IVRA_FILTER = 61448;
constexpr unsigned IDS_COVER_FILE = 61464;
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
}

CDlgImportCodelist::~CDlgImportCodelist() { DeleteImportedFile(); }

int CDlgImportCodelist::OnFileNameOK() {
  if (const int refused = CCustomFileDialog::OnFileNameOK()) return refused;
  // The program's private temporary folder: no other user can place or read a file there.
  // Its text leads back to it, a folder named in GBK bytes (under such a TMPDIR) by those bytes.
  const platform::fs::AnsiText folder = platform::fs::ansiFromNative(platform::fs::processTempFolder());
  targetFolder_ = folder.text ? *folder.text + "/" : std::string();
  if (!folder.text)
    platform::ui::AfxMessageBox(folder.refusal, platform::ui::MB_OK | platform::ui::MB_ICONSTOP,
                                kdr::libraryText(IDS_KDR).toStdString());
  return 0;
}

std::string CDlgImportCodelist::GetImportedPath() const {
  if (targetFolder_.empty()) return {};
  const auto title = platform::text::toGbkStrict(QFileInfo(GetPathName()).completeBaseName());
  if (!title) return {};
  return targetFolder_ + *title + ".crf";
}

void CDlgImportCodelist::ImportSelectedFile() {
  const std::string target = GetImportedPath();
  const auto source = platform::text::toGbkStrict(GetPathName());
  if (target.empty() || !source) {
    targetFolder_.clear();
    return;
  }
  std::error_code error;
  if (std::filesystem::exists(nativeOf(target), error)) {
    QString text = kdr::libraryText(IDS_COVER_FILE);
    text.replace(QStringLiteral("%1"), kdr::widgetText(target));
    if (platform::ui::AfxMessageBox(text.toStdString(), platform::ui::MB_OKCANCEL | platform::ui::MB_ICONQUESTION,
                                    kdr::libraryText(IDS_KDR).toStdString()) != platform::ui::IDOK) {
      targetFolder_.clear();
      return;
    }
  }
  // The converter works on native paths; its message names the files as the user knows them.
  const std::string nativeSource = platform::text::toFileName(GetPathName());
  try {
    CCLConverter().Convert(nativeSource, nativeOf(target).string());
  } catch (const CCLConverterException& failure) {
    targetFolder_.clear();
    const bool listed = failure.GetID() == 4;
    CCLConverterException(static_cast<unsigned>(failure.GetID()), *source, target, listed ? *source + ".ERR" : "",
                          failure.GetReason())
        .ReportError();
    return;
  }
  // A file of another kind converts to nothing: said here, naming the file, rather than
  // as a missing database file when the caller loads it.
  if (!std::filesystem::exists(nativeOf(target), error)) {
    targetFolder_.clear();
    CCLConverterException(0, *source, target, {}).ReportError();
  }
}

bool CDlgImportCodelist::DeleteImportedFile() {
  const std::string path = GetImportedPath();
  if (path.empty()) return false;
  std::error_code error;
  return std::filesystem::remove(nativeOf(path), error);
}

CDlgImportCodelistWrapper::CDlgImportCodelistWrapper(QWidget* parent) {
  kdr::LibraryResources scope;
  dialog_ = std::make_unique<CDlgImportCodelist>(0, std::string(), parent);
}

CDlgImportCodelistWrapper::~CDlgImportCodelistWrapper() = default;
