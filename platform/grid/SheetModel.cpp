/*
 * Holds a sheet's cells for Qt's views. Texts are stored per row, or come from a CellSource;
 * formats are shared, a row holding the id of a list in rowFormats_ whose entries are ids into
 * formats_. Outside a bulk update, changes are announced to the views at once. Inside one, the
 * data changes silently while shownRows_ and shownCols_ keep the size the views know, until the
 * outermost endBulk announces the difference. Callers count cells from 1, model indexes from 0.
 */
#include "platform/grid/SheetModel.h"

#include "platform/grid/CellSource.h"

#include <algorithm>
#include <functional>

namespace platform::grid {
namespace {

// Folds one more hash into seed. The old seed takes part in the sum, so the order of the calls
// matters.
template <typename T>
void mix(std::size_t& seed, const T& value) {
  seed ^= std::hash<T>{}(value) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

// Some fields, such as password and spin, are left out. That costs at most a few more comparisons,
// since same() decides whether two formats are equal.
std::size_t hashOf(const CellFormat& f) {
  std::size_t seed = 0;
  mix(seed, f.type);
  mix(seed, f.locked);
  mix(seed, f.editLen);
  mix(seed, f.charCase);
  mix(seed, f.hAlign);
  mix(seed, f.vAlign);
  mix(seed, f.floatMin);
  mix(seed, f.floatMax);
  mix(seed, f.decimals);
  mix(seed, f.intMin);
  mix(seed, f.intMax);
  mix(seed, f.intStep);
  mix(seed, qHash(f.comboList));
  // The cache key identifies a pixmap without reading its pixels, so the same image loaded twice
  // makes two formats.
  mix(seed, f.picture.cacheKey());
  mix(seed, qHash(f.fontName));
  mix(seed, f.fontSize);
  return seed;
}

// A field added to CellFormat must be compared here too, or formats differing just in it would
// share an id and one cell would show the other's format.
bool same(const CellFormat& a, const CellFormat& b) {
  return a.type == b.type && a.locked == b.locked && a.editLen == b.editLen && a.charCase == b.charCase &&
         a.password == b.password && a.hAlign == b.hAlign && a.vAlign == b.vAlign && a.floatMin == b.floatMin &&
         a.floatMax == b.floatMax && a.decimals == b.decimals && a.decimalChar == b.decimalChar &&
         a.floatSeparator == b.floatSeparator && a.intMin == b.intMin && a.intMax == b.intMax &&
         a.intStep == b.intStep && a.spin == b.spin && a.spinWrap == b.spinWrap && a.comboEditable == b.comboEditable &&
         a.comboList == b.comboList && a.picture.cacheKey() == b.picture.cacheKey() &&
         a.pictCenter == b.pictCenter && a.pictMaintainScale == b.pictMaintainScale &&
         a.pictStretch == b.pictStretch && a.fontName == b.fontName && a.fontSize == b.fontSize;
}

std::size_t hashOf(const std::vector<std::uint32_t>& formats) {
  std::size_t seed = formats.size();
  for (std::uint32_t id : formats) mix(seed, id);
  return seed;
}

Qt::Alignment alignmentOf(const CellFormat& f) {
  Qt::Alignment h = f.hAlign == 1 ? Qt::AlignRight : f.hAlign == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
  const Qt::Alignment v = f.vAlign == 0 ? Qt::AlignTop : f.vAlign == 1 ? Qt::AlignBottom : Qt::AlignVCenter;
  // Left is the default of hAlign, so for number cells 0 is taken as right.
  if ((f.type == TypeFloat || f.type == TypeInteger) && f.hAlign == 0) h = Qt::AlignRight;
  return h | v;
}

}  // namespace

SheetModel::SheetModel(QObject* parent) : QAbstractTableModel(parent) {
  // These two calls give id 0 to the default format and to the first list of a row's formats. New
  // columns are filled with format 0, and lookups outside the sheet fall back on it, so they must
  // come first.
  internFormat(CellFormat{});
  internRowFormats({});
}

SheetModel::~SheetModel() = default;

// --- counts ----------------------------------------------------------------------------

int SheetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : static_cast<int>(shownRows_); }

int SheetModel::columnCount(const QModelIndex& parent) const {
  // A table's cells have no children. The count is the one last announced, which lags behind cols_
  // during a bulk update.
  return parent.isValid() ? 0 : static_cast<int>(shownCols_);
}

void SheetModel::setRowCount(long count) {
  count = std::max(0L, count);
  // Rows are added and removed at the end, so the others keep their numbers.
  if (count > rows())
    insertSheetRows(rows() + 1, count - rows());
  else if (count < rows())
    removeSheetRows(count + 1, rows() - count);
}

void SheetModel::setColumnCount(long count) {
  count = std::max(0L, count);
  if (count == cols_) return;
  const bool tell = !inBulk();
  // Qt wants the begin call before the data changes, with first and last counted from 0: growing
  // from 3 to 5 columns announces 3 to 4.
  if (tell && count > cols_) beginInsertColumns(QModelIndex(), static_cast<int>(cols_), static_cast<int>(count - 1));
  if (tell && count < cols_) beginRemoveColumns(QModelIndex(), static_cast<int>(count), static_cast<int>(cols_ - 1));
  // Kept because cols_ is overwritten before the matching end call is chosen.
  const bool growing = count > cols_;
  cols_ = count;
  headings_.resize(static_cast<std::size_t>(count));
  // Resizes each shared list once instead of going through the rows. Added columns get the default
  // format, and the list ids held by the rows stay valid.
  for (auto& formats : rowFormats_) formats.resize(static_cast<std::size_t>(count), 0);
  // The lists' contents changed, so their old hashes no longer find them.
  reindexRowFormats();
  rows_.forEach([count](Row& row) {
    // Texts of cut columns are dropped, or they would reappear when the sheet grows again.
    row.texts.erase(std::remove_if(row.texts.begin(), row.texts.end(), [count](const StoredText& t) { return t.col > count; }),
                    row.texts.end());
  });
  if (!tell) return;
  // Set before the end call, since views ask for the new count while answering it.
  shownCols_ = cols_;
  if (growing)
    endInsertColumns();
  else
    endRemoveColumns();
}

void SheetModel::insertSheetRows(long before, long count) {
  // A place past the end becomes rows() + 1, which appends.
  before = std::clamp(before, 1L, rows() + 1);
  if (count <= 0) return;
  const bool tell = !inBulk();
  // Two rows before row 3 are announced as 2 to 3, counted from 0.
  if (tell) beginInsertRows(QModelIndex(), static_cast<int>(before - 1), static_cast<int>(before + count - 2));
  // Notes that existing rows moved, which the size difference announced by endBulk cannot show.
  // Appending moves none.
  if (!tell && before <= rows()) bulkMovedRows_ = true;
  // Outside a bulk update Qt shifts its persistent indexes itself; during one the followed row is
  // adjusted here.
  if (!tell && followedRow_ >= before) followedRow_ += count;
  rows_.insert(static_cast<std::size_t>(before - 1), static_cast<std::size_t>(count), Row{});
  shiftLabels(before, count);
  if (!tell) return;
  shownRows_ = rows();
  endInsertRows();
}

void SheetModel::removeSheetRows(long first, long count) {
  first = std::max(1L, first);
  // Cut to the rows that exist; a start past the end leaves nothing to do.
  count = std::min(count, rows() - first + 1);
  if (count <= 0) return;
  const bool tell = !inBulk();
  if (tell) beginRemoveRows(QModelIndex(), static_cast<int>(first - 1), static_cast<int>(first + count - 2));
  if (!tell && first + count <= rows()) bulkMovedRows_ = true;
  // Must run before the erase, as followRemoval compares with the old row count.
  if (!tell) followRemoval(first, count);
  rows_.erase(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(count));
  // Removed rows lose their labels before the shift. After removing rows 3 and 4, the label of row
  // 5 moves to 3, and emplace would keep an old one still there.
  for (long r = first; r < first + count; ++r) labels_.erase(r);
  shiftLabels(first + count, -count);
  if (!tell) return;
  shownRows_ = rows();
  endRemoveRows();
}

void SheetModel::followRemoval(long first, long count) {
  const long last = first + count - 1;
  // With rows 3 and 4 of 10 removed, 7 becomes 5, and 3 or 4 becomes 2. If the removal starts at
  // row 1, the first row left is followed, or 0 when none is.
  if (followedRow_ > last)
    followedRow_ -= count;
  else if (followedRow_ >= first)
    followedRow_ = first > 1 ? first - 1 : last < rows() ? first : 0;
}

void SheetModel::shiftLabels(long from, long by) {
  if (labels_.empty()) return;
  // Keys of a map cannot be changed in place, so the labels move into a new one.
  std::map<long, QString> shifted;
  for (auto& [row, label] : labels_) shifted.emplace(row >= from ? row + by : row, std::move(label));
  labels_ = std::move(shifted);
}

// --- bulk updates ------------------------------------------------------------------------

void SheetModel::beginBulk() {
  // Bulk updates nest; the outermost one resets the mark.
  if (bulk_++ == 0) bulkMovedRows_ = false;
}

void SheetModel::endBulk() {
  // An endBulk without its begin is ignored, and inner ones announce nothing.
  if (bulk_ == 0 || --bulk_ > 0) return;
  if (cols_ > shownCols_) {
    beginInsertColumns(QModelIndex(), static_cast<int>(shownCols_), static_cast<int>(cols_ - 1));
    shownCols_ = cols_;
    endInsertColumns();
  } else if (cols_ < shownCols_) {
    beginRemoveColumns(QModelIndex(), static_cast<int>(cols_), static_cast<int>(shownCols_ - 1));
    shownCols_ = cols_;
    endRemoveColumns();
  }
  // The difference is announced at the end of the sheet, wherever the rows really changed: 10 rows
  // with 3 removed and 5 inserted are told as new rows 10 to 11.
  if (rows() > shownRows_) {
    beginInsertRows(QModelIndex(), static_cast<int>(shownRows_), static_cast<int>(rows() - 1));
    shownRows_ = rows();
    endInsertRows();
  } else if (rows() < shownRows_) {
    beginRemoveRows(QModelIndex(), static_cast<int>(rows()), static_cast<int>(shownRows_ - 1));
    shownRows_ = rows();
    endRemoveRows();
  }
  // Since the announced places may not be the real ones, all cells and both headers are reported
  // as changed.
  if (shownRows_ > 0 && shownCols_ > 0)
    emit dataChanged(index(0, 0), index(static_cast<int>(shownRows_ - 1), static_cast<int>(shownCols_ - 1)));
  if (shownRows_ > 0) emit headerDataChanged(Qt::Vertical, 0, static_cast<int>(shownRows_ - 1));
  if (shownCols_ > 0) emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(shownCols_ - 1));
}

void SheetModel::notifyCells(long col, long col2, long row, long row2) {
  // Nothing is lost by staying silent, as endBulk reports the whole sheet.
  if (inBulk()) return;
  col = std::max(1L, col);
  row = std::max(1L, row);
  col2 = std::min(col2, cols_);
  row2 = std::min(row2, rows());
  if (col > col2 || row > row2) return;
  emit dataChanged(index(static_cast<int>(row - 1), static_cast<int>(col - 1)),
                   index(static_cast<int>(row2 - 1), static_cast<int>(col2 - 1)));
}

// --- texts -------------------------------------------------------------------------------

void SheetModel::setSource(CellSource* source) {
  source_ = source;
  // The sheet's own texts are given up to the source, so taking the source away later leaves the
  // cells empty. Formats and heights stay.
  if (source_)
    rows_.forEach([](Row& row) { row.texts.clear(); });
  notifyCells(1, cols_, 1, rows());
}

QString SheetModel::text(long col, long row) const {
  if (!inside(col, row)) return {};
  if (source_) return source_->text(col, row);
  // Only texts that are not empty are stored, so a column without an entry reads as empty.
  for (const StoredText& stored : rows_[static_cast<std::size_t>(row - 1)].texts)
    if (stored.col == col) return stored.text;
  return {};
}

bool SheetModel::hasText(long col, long row) const {
  if (!inside(col, row)) return false;
  if (source_) return !source_->isEmpty(col, row);
  for (const StoredText& stored : rows_[static_cast<std::size_t>(row - 1)].texts)
    if (stored.col == col) return !stored.text.isEmpty();
  return false;
}

bool SheetModel::setText(long col, long row, const QString& text) {
  if (!inside(col, row)) return false;
  if (source_) {
    // A source that refuses the text ends the call before any view is told.
    if (!source_->setText(col, row, text)) return false;
  } else {
    std::vector<StoredText>& texts = rows_[static_cast<std::size_t>(row - 1)].texts;
    auto at = std::find_if(texts.begin(), texts.end(), [col](const StoredText& t) { return t.col == col; });
    // An empty text removes the entry, so a row's memory follows its filled cells.
    if (text.isEmpty()) {
      if (at != texts.end()) texts.erase(at);
    } else if (at != texts.end()) {
      at->text = text;
    } else {
      texts.push_back({col, text});
    }
  }
  notifyCells(col, col, row, row);
  return true;
}

void SheetModel::setTexts(long col, long col2, long row, long row2, const QString& text) {
  const bool quiet = inBulk();
  // Raises the counter directly instead of calling beginBulk, so the single cells stay quiet,
  // bulkMovedRows_ is kept and one signal for the block replaces endBulk's full refresh.
  ++bulk_;
  for (long r = std::max(1L, row); r <= std::min(row2, rows()); ++r)
    for (long c = std::max(1L, col); c <= std::min(col2, cols_); ++c) setText(c, r, text);
  --bulk_;
  if (!quiet) notifyCells(col, col2, row, row2);
}

// Refreshes rows whose texts changed in the source without passing through setText.
void SheetModel::recordsChanged(long first, long last) { notifyCells(1, cols_, first, last); }

QString SheetModel::heading(long col) const {
  return col >= 1 && col <= cols_ ? headings_[static_cast<std::size_t>(col - 1)] : QString();
}

void SheetModel::setHeading(long col, const QString& text) {
  if (col < 1 || col > cols_) return;
  headings_[static_cast<std::size_t>(col - 1)] = text;
  if (!inBulk() && col <= shownCols_) emit headerDataChanged(Qt::Horizontal, static_cast<int>(col - 1), static_cast<int>(col - 1));
}

QString SheetModel::rowLabel(long row) const {
  const auto label = labels_.find(row);
  return label == labels_.end() ? QString::number(row) : label->second;
}

void SheetModel::setRowLabel(long row, const QString& label) {
  if (row < 1 || row > rows()) return;
  // An empty label brings the row's number back.
  if (label.isEmpty())
    labels_.erase(row);
  else
    labels_[row] = label;
  if (!inBulk() && row <= shownRows_) emit headerDataChanged(Qt::Vertical, static_cast<int>(row - 1), static_cast<int>(row - 1));
}

// --- formats -----------------------------------------------------------------------------

std::uint32_t SheetModel::internFormat(const CellFormat& format) {
  const std::size_t key = hashOf(format);
  // Different formats can share a hash, so each candidate is compared in full before its id is
  // reused.
  const auto [first, last] = formatIds_.equal_range(key);
  for (auto it = first; it != last; ++it)
    if (same(formats_[it->second], format)) return it->second;
  const auto id = static_cast<std::uint32_t>(formats_.size());
  // The id is the place in formats_, so entries must not be removed or reordered while rows refer
  // to them.
  formats_.push_back(format);
  formatIds_.emplace(key, id);
  return id;
}

std::uint32_t SheetModel::internRowFormats(const std::vector<std::uint32_t>& formats) {
  const std::size_t key = hashOf(formats);
  const auto [first, last] = rowFormatIds_.equal_range(key);
  for (auto it = first; it != last; ++it)
    if (rowFormats_[it->second] == formats) return it->second;
  const auto id = static_cast<std::uint32_t>(rowFormats_.size());
  rowFormats_.push_back(formats);
  rowFormatIds_.emplace(key, id);
  return id;
}

void SheetModel::reindexRowFormats() {
  rowFormatIds_.clear();
  // Lists made equal by a column cut keep their separate ids, so no row has to be rewritten.
  for (std::uint32_t id = 0; id < rowFormats_.size(); ++id) rowFormatIds_.emplace(hashOf(rowFormats_[id]), id);
}

const CellFormat& SheetModel::format(long col, long row) const {
  if (!inside(col, row)) return formats_.front();
  const std::vector<std::uint32_t>& formats = rowFormats_[rows_[static_cast<std::size_t>(row - 1)].formats];
  return formats_[formats[static_cast<std::size_t>(col - 1)]];
}

std::uint32_t SheetModel::rowFormatsOf(long row) const {
  return row >= 1 && row <= rows() ? rows_[static_cast<std::size_t>(row - 1)].formats : 0;
}

// change is run once for each distinct format and its result reused, so it must depend on nothing
// but the format it is given. Many rows sharing one list cost one pass over the columns and a
// lookup for each further row.
void SheetModel::changeFormats(long col, long col2, long row, long row2,
                               const std::function<void(CellFormat&)>& change) {
  col = std::max(1L, col);
  row = std::max(1L, row);
  col2 = std::min(col2, cols_);
  row2 = std::min(row2, rows());
  if (col > col2 || row > row2) return;
  // Rows formatted alike change alike, and so do cells: each is worked out once.
  std::unordered_map<std::uint32_t, std::uint32_t> changedCell;
  std::unordered_map<std::uint32_t, std::uint32_t> changedRow;
  for (long r = row; r <= row2; ++r) {
    std::uint32_t& rowFormats = rows_[static_cast<std::size_t>(r - 1)].formats;
    if (const auto known = changedRow.find(rowFormats); known != changedRow.end()) {
      rowFormats = known->second;
      continue;
    }
    // Worked on as a copy, because rows outside the block may share this list.
    std::vector<std::uint32_t> formats = rowFormats_[rowFormats];
    for (long c = col; c <= col2; ++c) {
      std::uint32_t& cell = formats[static_cast<std::size_t>(c - 1)];
      auto known = changedCell.find(cell);
      if (known == changedCell.end()) {
        CellFormat changed = formats_[cell];
        change(changed);
        known = changedCell.emplace(cell, internFormat(changed)).first;
      }
      cell = known->second;
    }
    const std::uint32_t id = internRowFormats(formats);
    // rowFormats refers to the row's own id, so the old id must be recorded before it is
    // overwritten.
    changedRow.emplace(rowFormats, id);
    rowFormats = id;
  }
  notifyCells(col, col2, row, row2);
}

void SheetModel::copyRowFormats(long from, long to, long col, long col2) {
  if (from < 1 || from > rows() || to < 1 || to > rows()) return;
  col = std::max(1L, col);
  col2 = std::min(col2, cols_);
  if (col > col2) return;
  std::uint32_t& target = rows_[static_cast<std::size_t>(to - 1)].formats;
  const std::uint32_t source = rows_[static_cast<std::size_t>(from - 1)].formats;
  // A full-width copy shares the source's list; a partial one needs a list mixed from both rows.
  if (col == 1 && col2 == cols_) {
    target = source;
  } else {
    std::vector<std::uint32_t> formats = rowFormats_[target];
    for (long c = col; c <= col2; ++c)
      formats[static_cast<std::size_t>(c - 1)] = rowFormats_[source][static_cast<std::size_t>(c - 1)];
    target = internRowFormats(formats);
  }
  notifyCells(col, col2, to, to);
}

void SheetModel::setBaseFont(const QFont& font) {
  baseFont_ = font;
  // Cached fonts were built on the old base font and must be made anew.
  fonts_.clear();
}

QFont SheetModel::cellFont(const CellFormat& format) const {
  QFont font = baseFont_;
  if (!format.fontName.isEmpty()) font.setFamily(format.fontName);
  if (format.fontSize > 0) font.setPointSizeF(format.fontSize);
  return font;
}

// --- rows --------------------------------------------------------------------------------

double SheetModel::rowHeight(long row) const {
  return row >= 1 && row <= rows() ? rows_[static_cast<std::size_t>(row - 1)].height : 0.0;
}

void SheetModel::setRowHeight(long row, double height) {
  // No signal is sent for a height, and a row outside the sheet is ignored.
  if (row >= 1 && row <= rows()) rows_[static_cast<std::size_t>(row - 1)].height = height;
}

bool SheetModel::rowLocked(long row) const { return row >= 1 && row <= rows() && rows_[static_cast<std::size_t>(row - 1)].locked; }

void SheetModel::setRowLocked(long row, bool locked) {
  if (row >= 1 && row <= rows()) rows_[static_cast<std::size_t>(row - 1)].locked = locked;
}

std::vector<long> SheetModel::rowsOfOwnHeight() const {
  std::vector<long> own;
  for (std::size_t r = 0; r < rows_.size(); ++r)
    if (rows_[r].height != kDefaultRowHeight) own.push_back(static_cast<long>(r) + 1);
  return own;
}

// --- what the views read -----------------------------------------------------------------

QVariant SheetModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const long col = index.column() + 1, row = index.row() + 1;
  // During a bulk update views may still ask for rows or columns that are already gone; they get
  // nothing.
  if (!inside(col, row)) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return text(col, row);
    case Qt::TextAlignmentRole:
      return static_cast<int>(alignmentOf(format(col, row)));
    case Qt::FontRole: {
      const std::uint32_t id = rowFormats_[rows_[static_cast<std::size_t>(row - 1)].formats][static_cast<std::size_t>(col - 1)];
      const CellFormat& f = formats_[id];
      // Without a font of its own the cell returns nothing, and the view uses its own font.
      if (f.fontName.isEmpty() && f.fontSize <= 0) return {};
      // Fonts are cached by format id and built on first use, so cells sharing a format share one
      // font.
      if (fonts_.size() <= id) fonts_.resize(id + 1);
      if (!fonts_[id]) fonts_[id] = cellFont(f);
      return *fonts_[id];
    }
    case Qt::DecorationRole: {
      const CellFormat& f = format(col, row);
      if (f.type == TypePicture && !f.picture.isNull()) return f.picture;
      return {};
    }
    default:
      return {};
  }
}

QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) return heading(section + 1);
  return rowLabel(section + 1);
}

Qt::ItemFlags SheetModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // Locked cells count as editable here too; the delegate refuses them by creating no editor.
  return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

}  // namespace platform::grid
