// TRI_WriteDBCodelistToIvra: an open code list written as an interchange file, in the
// blocks (and with the fields) that the caller's data file lists.

#include "maker/tarn025/Tarn025.h"

#include "maker/ivra015/IvraText.h"
#include "maker/tarn025/TarnDates.h"
#include "maker/tarn025/TarnHandles.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/DriveMap.h"
#include "platform/text/Numbers.h"
#include "platform/fs/FileFromText.h"

#include <array>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

namespace tarn {
namespace {

// The first limit is for reading the data file, the second is checked by BlockWriter::line after
// each record it adds.
constexpr std::size_t kMaxDataFile = std::size_t{1} << 20;
constexpr std::size_t kMaxIvraFile = std::size_t{64} << 20;

using Record = std::array<unsigned char, ivra::kMaxRecord>;

// A block the data file asks for: recordType picks the rows to write, and fields goes on to both
// the block line and its record lines.
struct Block {
  int type = 0;
  int recordType = 0;
  std::vector<int> fields;
};

// Record bytes being filled; a text that does not fit its field spoils the record.
class RecordBuilder {
 public:
  // The zeros matter: text() copies no terminator, and a field that is never put reads as 0.
  RecordBuilder() { bytes_.fill(0); }
  template <typename T>
  void put(std::size_t offset, T value) {
    // Copied bytewise because offsets such as 31 or 39 are unaligned. The caller keeps offset plus
    // size within the record.
    std::memcpy(bytes_.data() + offset, &value, sizeof value);
  }
  void text(std::size_t offset, std::size_t width, const std::string& value) {
    // The width includes the closing zero, so a width of 9 takes 8 bytes at most. A longer text is
    // not cut; it makes fits() false, and line() then refuses the record.
    if (value.size() >= width || value.find('\0') != std::string::npos) fits_ = false;
    else std::memcpy(bytes_.data() + offset, value.data(), value.size());
  }
  bool fits() const { return fits_; }
  const unsigned char* data() const { return bytes_.data(); }

 private:
  Record bytes_;
  bool fits_ = true;
};

// Everything the blocks need, read before writing starts. The order of layers and codes counts,
// since BlockWriter numbers them by position.
struct Content {
  ListRow list;
  std::vector<LayerRow> layers;
  std::vector<CodeRow> codes;
  std::map<int, int> shortcuts;  // code id -> short cut
  std::vector<AttributeRow> attributes;  // code by code
};

// Walks the codes once and fetches each one's short cut and attributes on the way, which groups
// the attributes by code. If no list row matches open.list, the default ListRow stays.
bool load(OpenDatabase& open, Content& content) {
  Database& db = open.db;
  const std::vector<ListRow> lists = db.lists();
  for (const ListRow& row : lists)
    if (row.list == open.list) content.list = row;
  for (auto row = db.layerAfter(open.list, 0, nullptr); row; row = db.layerAfter(open.list, row->seq, nullptr))
    content.layers.push_back(*row);
  for (auto row = db.codeAfter(open.list, 0, nullptr, nullptr); row;
       row = db.codeAfter(open.list, row->seq, nullptr, nullptr)) {
    content.codes.push_back(*row);
    // Takes the first short cut row of the code; further ones are not looked at.
    if (auto shortcut = db.shortcutAfter(open.list, 0, row->id)) content.shortcuts[row->id] = shortcut->shortCut;
    for (auto attribute = db.attributeAfter(open.list, 0, &row->id, nullptr); attribute;
         attribute = db.attributeAfter(open.list, attribute->seq, &row->id, nullptr))
      content.attributes.push_back(*attribute);
  }
  // A loop that stopped on a failed read looks finished, so this decides whether the content is
  // complete.
  return db.ok();
}

int objectTypeCode(int objectType) {
  switch (objectType) {
    case 3: return 111;
    case 2: return 112;
    case 4: return 113;
    default: return 110;
  }
}

int valueTypeCode(int valueType) { return valueType == 2 ? 101 : valueType == 3 ? 102 : 100; }

// Splits at the byte 0x01 and gives at least one item: an empty text yields one empty item, and a
// text ending in the separator yields an empty last one. The range branch of attributes() relies
// on this when it calls front().
std::vector<std::string> splitItems(const std::string& text) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\x01', start);
    items.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return items;
    start = end + 1;
  }
}

// The record lines of one block; false when a value does not fit its record.
class BlockWriter {
 public:
  // Replaces database ids by positions counted from 1: layers with ids 10 and 25 become 1 and 2,
  // which leaves 0 free for "none". Content, header and out are held by reference and must outlive
  // the writer.
  BlockWriter(const Content& content, const ivra::Header& header, std::string& out)
      : content_(content), header_(header), out_(out) {
    for (std::size_t i = 0; i < content.layers.size(); ++i) layerNumbers_[content.layers[i].id] = static_cast<int>(i + 1);
    for (std::size_t i = 0; i < content.codes.size(); ++i) {
      codeNumbers_[content.codes[i].id] = static_cast<int>(i + 1);
      codeTexts_[content.codes[i].id] = content.codes[i].code;
    }
    // Runs parallel to content.attributes: a list, a plain attribute and another list get 1, 0, 2.
    // items() and attributes() both use these numbers, so the records agree whichever block comes
    // first.
    int list = 0;
    for (const AttributeRow& attribute : content.attributes)
      listNumbers_.push_back((attribute.flags & 0x01) ? ++list : 0);
  }

  // Each record type has its own method that emits one line per row. An unknown type is no error:
  // its block line stands without records.
  bool write(const Block& block) {
    switch (block.recordType) {
      case 17: return layers(block);
      case 19: return items(block);
      case 20: return header(block);
      case 21: return codes(block);
      case 22: return attributes(block);
      default: return true;
    }
  }

 private:
  // Formats one record with the block's fields and appends it. On false, out may already hold
  // earlier lines or the one that passed the size limit, so the caller must give up the whole
  // text.
  bool line(const Block& block, const RecordBuilder& record) {
    std::string text;
    std::string error;
    if (!record.fits() || !ivra::recordLine(header_, block.recordType, block.fields, record.data(), text, error))
      return false;
    out_ += text + "\r\n";
    return out_.size() <= kMaxIvraFile;
  }

  bool layers(const Block& block) {
    for (const LayerRow& layer : content_.layers) {
      RecordBuilder r;
      r.put<std::int16_t>(0, static_cast<std::int16_t>(layerNumbers_[layer.id]));
      r.text(2, 31, layer.name);
      if (!line(block, r)) return false;
    }
    return true;
  }

  // Writes one record per list item, each repeating the number of its list, which is how an item
  // finds its attribute.
  bool items(const Block& block) {
    for (std::size_t i = 0; i < content_.attributes.size(); ++i) {
      if (!listNumbers_[i]) continue;
      for (const std::string& item : splitItems(content_.attributes[i].text)) {
        RecordBuilder r;
        r.put<std::int16_t>(0, static_cast<std::int16_t>(listNumbers_[i]));
        r.text(2, 30, item);
        if (!line(block, r)) return false;
      }
    }
    return true;
  }

  bool header(const Block& block) {
    RecordBuilder r;
    r.text(0, 31, content_.list.name);
    r.text(31, 31, content_.list.author);
    _IVR_DATIME date{};
    // A date outside the convertible range leaves these bytes zero rather than failing the export.
    if (mjdToDateTime(content_.list.date, date)) r.put(92, date);
    r.put<std::uint16_t>(106, static_cast<std::uint16_t>(content_.list.templateId));
    return line(block, r);
  }

  bool codes(const Block& block) {
    for (const CodeRow& code : content_.codes) {
      RecordBuilder r;
      r.put<std::int16_t>(0, static_cast<std::int16_t>(codeNumbers_[code.id]));
      r.text(2, 9, code.code);
      r.text(11, 31, code.name);
      r.put<std::int32_t>(42, objectTypeCode(code.objectType));
      // find() is used because a code may name a layer that is not in the list; it then gets 0,
      // which no layer has.
      const auto layer = layerNumbers_.find(code.layerId);
      r.put<std::int16_t>(46, static_cast<std::int16_t>(layer == layerNumbers_.end() ? 0 : layer->second));
      const auto shortcut = content_.shortcuts.find(code.id);
      r.put<std::uint16_t>(48, static_cast<std::uint16_t>(shortcut == content_.shortcuts.end() ? 0 : shortcut->second));
      if (!line(block, r)) return false;
    }
    return true;
  }

  bool attributes(const Block& block) {
    for (std::size_t i = 0; i < content_.attributes.size(); ++i) {
      const AttributeRow& a = content_.attributes[i];
      const bool list = a.flags & 0x01;
      // A list flag wins over a range flag, since the one text column holds either the items or
      // the bounds.
      const bool range = !list && (a.flags & 0x02);
      const bool hasDefault = a.flags & 0x08;
      RecordBuilder r;
      r.text(0, 31, a.name);
      r.put<std::int32_t>(31, valueTypeCode(a.valueType));
      if (a.flags & 0x04) r.put<std::int32_t>(35, 130);
      r.put<std::int16_t>(39, static_cast<std::int16_t>(codeNumbers_[a.codeId]));
      r.text(41, 9, codeTexts_[a.codeId]);
      if (list) r.put<std::int16_t>(50, static_cast<std::int16_t>(listNumbers_[i]));
      if (range) {
        // A range needs exactly two numbers: "0" and "10" joined by 0x01 give 0 and 10. One bound,
        // three, or an unreadable one fails the whole export.
        const std::vector<std::string> bounds = splitItems(a.text);
        const std::optional<double> low = platform::text::parseDouble(bounds.front());
        const std::optional<double> high = bounds.size() == 2 ? platform::text::parseDouble(bounds[1]) : std::nullopt;
        if (!low || !high) return false;
        r.put(60, *low);
        r.put(68, *high);
      }
      // The default bit is inverted on the way out: 0x02 here means no default, while 0x08 in the
      // row means there is one. Row flags 0x0A (range with default) give 0x04, and 0x01 (list
      // without default) gives 0x03.
      r.put<std::uint8_t>(76, static_cast<std::uint8_t>((list ? 0x01 : 0) | (hasDefault ? 0 : 0x02) | (range ? 0x04 : 0)));
      // Value type 1 has a text default, kept in the text column when that holds no items or
      // bounds. Other defaults are numeric, and without a default both places stay zero.
      if (hasDefault && !list && !range && a.valueType == 1) r.text(77, 41, a.text);
      else if (hasDefault) r.put(52, a.defaultValue);
      if (a.flags & 0x10) r.put<std::int32_t>(118, 130);
      if (a.flags & 0x20) r.put<std::int32_t>(122, 130);
      if (!line(block, r)) return false;
    }
    return true;
  }

  const Content& content_;
  const ivra::Header& header_;
  std::string& out_;
  std::map<int, int> layerNumbers_;
  std::map<int, int> codeNumbers_;
  std::map<int, std::string> codeTexts_;
  std::vector<int> listNumbers_;
};

}  // namespace
}  // namespace tarn

// Takes the header and block layout from the data file, then the rows from the open database, and
// builds the output in memory. Saving comes last, so a failure before it leaves ivrPath untouched.
short TRI_WriteDBCodelistToIvra(short handle, const char* ivrPath, const char* dataFile) {
  using namespace tarn;
  if (!ivrPath || !dataFile) return TRN_MISSING_ARGUMENT;
  OpenDatabase* open = openDatabase(handle);
  if (!open) return TRN_BAD_HANDLE;
  std::string text;
  if (!platform::fs::readFile(platform::fs::pathOfText(dataFile).native(), text, kMaxDataFile)) return TRN_IVRA_FAILED;
  ivra::Header header;
  std::vector<Block> blocks;
  // Keeps header and block lines in file order; records in the data file are ignored. If several
  // header lines are reported, the last one counts.
  const ivra::ReadOutcome read = ivra::readText(text, true, 1, [&](const ivra::Item& item) {
    if (item.kind == ivra::Item::HeaderLine) header = item.header;
    if (item.kind == ivra::Item::BlockLine) blocks.push_back({item.type, item.recordType, item.fields});
    return true;
  });
  if (!read.errors.empty()) return TRN_IVRA_FAILED;
  Content content;
  if (!load(*open, content)) return TRN_NOT_A_DATABASE;
  std::string out = ivra::headerLine(header) + "\r\n";
  // The writer appends to the same out as the loop below, so each block line has to be added
  // before write() puts its records after it.
  BlockWriter writer(content, header, out);
  for (const Block& block : blocks) {
    std::string line;
    std::string error;
    if (!ivra::blockLine(header, block.type, block.fields, line, error)) return TRN_IVRA_FAILED;
    out += line + "\r\n";
    if (!writer.write(block)) return TRN_IVRA_FAILED;
  }
  return platform::fs::atomicSave(platform::fs::pathOfText(ivrPath).native(), out,
                                  platform::fs::userDocument({platform::fs::pathOfText(dataFile).native()})) ? TRN_OK : TRN_IVRA_FAILED;
}
