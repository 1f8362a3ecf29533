#include "maker/txq002/UserAsciiFile.h"

#include "maker/txq002/UserAsciiReader.h"
#include "platform/fs/AtomicSave.h"

#include <optional>

namespace UserAsciiFile {
namespace {

// A point file of many millions of lines still fits; a larger "text" is no point file.
constexpr std::size_t kMaxFileSize = std::size_t{64} << 20;

class UserAsciiFileObject : public IUserAsciiFile {
 public:
  int GetRowCount(int) const override { return static_cast<int>(rows_.size()); }

  const _ROW* GetRow(int index) const override {
    if (index < 0 || static_cast<std::size_t>(index) >= rows_.size()) return nullptr;
    return &rows_[static_cast<std::size_t>(index)];
  }

  void SetTemplate(const _USERDEFTEMPLATE* record) override {
    if (record != nullptr) template_ = *record;
  }

  int ReadFile(const char* path) override {
    EndRows();
    if (!template_) return kReadNoTemplate;
    if (path == nullptr) return kReadCannotRead;
    std::string bytes;
    if (!platform::fs::readFile(path, bytes, kMaxFileSize)) return kReadCannotRead;
    parsed_ = ParseRows(bytes, *template_);
    // The rows point into parsed_, which no longer changes until the next read.
    rows_.reserve(parsed_.size());
    for (const ParsedRow& row : parsed_)
      rows_.push_back(_ROW{row.line, &row.point, row.code ? row.code->c_str() : nullptr});
    return kReadOk;
  }

  void BeginRows() override {}

  void EndRows() override {
    rows_.clear();
    parsed_.clear();
  }

 private:
  std::optional<_USERDEFTEMPLATE> template_;
  std::vector<ParsedRow> parsed_;
  std::vector<_ROW> rows_;
};

}  // namespace

std::unique_ptr<IUserAsciiFile> GetIUserAsciiFile() { return std::make_unique<UserAsciiFileObject>(); }

}  // namespace UserAsciiFile
