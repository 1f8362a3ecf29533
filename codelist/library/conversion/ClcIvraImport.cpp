// ClcAnalyseIvraFile: an interchange file checked whole, then read into a new code-list
// database that replaces the target only when the import is complete.

#include "codelist/library/conversion/ClcConverter.h"

#include "codelist/library/conversion/ClcFailure.h"
#include "codelist/library/conversion/ClcIvraAnalysis.h"
#include "codelist/library/conversion/ClcSupport.h"
#include "maker/ivra015/Ivra015.h"
#include "maker/tarn025/Tarn025.h"
#include "platform/text/Codepage.h"
#include "platform/text/CrtFormat.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace clc {
namespace {

using detail::recordText;
using detail::recordValue;

// The import in progress (the analyser's callback carries no context).
struct Import {
  const detail::NewCodelistFile* target = nullptr;
  std::string source;
  short handle = -1;
  std::string title;
  std::string failure;  // why a record stopped the import
  std::map<int, std::uint16_t> layers;  // interchange layer number -> record id
  std::map<int, std::uint16_t> codes;   // interchange code number -> record id
  std::map<int, std::vector<std::string>> items;  // choice-list number -> its items in file order
};

// Set only while the reading pass runs. It points at a local of ClcAnalyseIvraFile, so it must be
// cleared before that function returns.
Import* current = nullptr;

// The reason waits in the import and is noted by ClcAnalyseIvraFile once the analyser has
// returned; the false travels up to importRecord, which answers IVR_STOP.
bool refuse(Import& import, const std::string& why) {
  import.failure = detail::cannot("read", import.source, why);
  return false;
}

bool databaseRefused(Import& import, short status) {
  import.failure = detail::databaseFailure("write", import.target->path(), status);
  return false;
}

// The field of a record named by what: it says so when the text does not fit.
template <std::size_t N>
bool put(Import& import, char (&field)[N], const std::string& text, const std::string& what) {
  // One byte is kept for the end: a field of 32 bytes takes 31 and refuses 32. The end byte itself
  // is not written, so the record must be zeroed before, as the callers do with {}.
  if (text.size() >= N)
    return refuse(import, detail::tooLong(what + " \"" + platform::text::gbkToUtf8(text) + "\"", N - 1));
  std::memcpy(field, text.data(), text.size());
  return true;
}

bool importLayer(Import& import, const unsigned char* record) {
  _TRN_LAYER layer{};
  if (!put(import, layer.name, recordText(record, 2, 31), "the layer name")) return false;
  short status = TRN_Add(import.handle, &layer);
  // A layer name already in the database is no error: the existing record is looked up, and the
  // file's layer number then leads to its id.
  if (status == TRN_EXISTS) status = TRN_Find(import.handle, &layer, TRN_KEY_LAYER_NAME, 1);
  if (status != TRN_OK) return databaseRefused(import, status);
  import.layers[recordValue<std::int16_t>(record, 0)] = layer.id;
  return true;
}

bool importHeader(Import& import, const unsigned char* record) {
  _TRN_CODELIST header{};
  _IVR_DATIME date{};
  std::memcpy(&date, record + 92, sizeof date);
  double mjd = 0.0;
  // A year before 1901, such as 0, counts as no date and gives the current time. From 1901 on the
  // date must be a real day, or the import is refused.
  if (date.year >= 1901) {
    if (TRN_DTtoMJD(&date, &mjd) != TRN_OK)
      return refuse(import, "the code list's date " + platform::text::crtFormat("%04d-%02d-%02d %02d:%02d:%02d", date.year,
                                                                                date.month, date.day, date.hour,
                                                                                date.minute, date.second) +
                                " names no real day");
  } else {
    mjd = ClcCurrentMjd();
  }
  header.date = mjd;
  header.templateId = recordValue<std::uint16_t>(record, 106);
  // The code list is named by the title of the new database file, not by a text of this record.
  if (!put(import, header.name, import.title, "the code-list name") ||
      !put(import, header.author, recordText(record, 31, 31), "the author"))
    return false;
  const short status = TRN_Update(&header);
  return status == TRN_OK ? true : databaseRefused(import, status);
}

// Numbers other than these three, unknown ones included, fall back to type 1.
std::uint8_t objectType(std::int32_t code) {
  switch (code) {
    case 111: return 3;
    case 112: return 2;
    case 113: return 4;
    default: return 1;
  }
}

bool importCode(Import& import, const unsigned char* record) {
  _TRN_THEMCODE code{};
  const int layerNumber = recordValue<std::int16_t>(record, 46);
  const std::string codeText = recordText(record, 2, 9);
  // Layer number 0 leaves the code without a layer. Other numbers are looked up among the layers
  // read so far, so a layer's record has to come before the codes that name it.
  if (layerNumber != 0) {
    const auto layer = import.layers.find(layerNumber);
    if (layer == import.layers.end())
      return refuse(import, "the code \"" + platform::text::gbkToUtf8(codeText) + "\" names layer " +
                                std::to_string(layerNumber) + ", which the file does not hold");
    code.layerId = layer->second;
  }
  if (!put(import, code.code, codeText, "the code") ||
      !put(import, code.name, recordText(record, 11, 31), "the description of code \"" + platform::text::gbkToUtf8(codeText) + "\""))
    return false;
  code.objectType = objectType(recordValue<std::int32_t>(record, 42));
  short status = TRN_Add(import.handle, &code);
  if (status == TRN_OK) {
    // The shortcut record needs the id that adding the code has just given, and a shortcut of 0
    // means none. A code that already exists is only looked up for its id, and its shortcut in
    // this file is not added.
    TRN_CODE_SHORTCUT shortcut{code.id, recordValue<std::uint16_t>(record, 48)};
    if (shortcut.shortCut != 0) status = TRN_Add(import.handle, &shortcut);
  } else if (status == TRN_EXISTS) {
    status = TRN_Find(import.handle, &code, TRN_KEY_CODE_TEXT, 1);
  }
  if (status != TRN_OK) return databaseRefused(import, status);
  import.codes[recordValue<std::int16_t>(record, 0)] = code.id;
  return true;
}

bool importAttribute(Import& import, const unsigned char* record) {
  _TRN_ATTRIB attribute{};
  const int codeNumber = recordValue<std::int16_t>(record, 39);
  const std::string name = recordText(record, 0, 31);
  const std::string shownName = platform::text::gbkToUtf8(name);
  // An attribute names its code by number or, when the number is 0, by the code's text. The number
  // is resolved through the codes read so far, the text through the database; either way the code
  // must have been read first.
  if (codeNumber == 0) {
    _TRN_THEMCODE code{};
    const std::string codeText = recordText(record, 41, 9);
    if (!put(import, code.code, codeText, "the code")) return false;
    if (TRN_Find(import.handle, &code, TRN_KEY_CODE_TEXT, 1) != TRN_OK)
      return refuse(import, "the attribute \"" + shownName + "\" belongs to the code \"" +
                                platform::text::gbkToUtf8(codeText) + "\", which the file does not hold");
    attribute.codeId = code.id;
  } else {
    const auto code = import.codes.find(codeNumber);
    if (code == import.codes.end())
      return refuse(import, "the attribute \"" + shownName + "\" belongs to code " + std::to_string(codeNumber) +
                                ", which the file does not hold");
    attribute.codeId = code->second;
  }
  if (!put(import, attribute.name, name, "the attribute name")) return false;
  const std::int32_t valueType = recordValue<std::int32_t>(record, 31);
  attribute.valueType = valueType == 101 ? 2 : valueType == 102 ? 3 : 1;
  const std::uint8_t flags = record[76];
  const int listNumber = recordValue<std::int16_t>(record, 50);
  std::string text;
  // Items are joined with byte 1 between them: "A", "B" and "C" become "A\x01B\x01C". Flag 0x01,
  // set with the first item, also tells the later ones to put the separator in front. A list
  // without items leaves text and flag empty.
  if ((flags & 0x01) && listNumber != 0) {
    if (const auto list = import.items.find(listNumber); list != import.items.end())
      for (const std::string& item : list->second) {
        if (attribute.flags & 0x01) text += '\x01';
        text += item;
        attribute.flags |= 0x01;
      }
  } else if (flags & 0x04) {
    // The two limits share the text field, split by byte 1 and written with six decimals: 0.5 and
    // 2 become "0.500000\x012.000000".
    text = platform::text::crtFormat("%lf\x01%lf", recordValue<double>(record, 60), recordValue<double>(record, 68));
    attribute.flags |= 0x02;
  }
  if (recordValue<std::int32_t>(record, 35) == 130) attribute.flags |= 0x04;
  if (recordValue<std::int32_t>(record, 118) == 130) attribute.flags |= 0x10;
  // 0x30 contains 0x10, so this field sets the previous line's flag as well, whatever byte 118
  // holds.
  if (recordValue<std::int32_t>(record, 122) == 130) attribute.flags |= 0x30;
  // Bit 0x02 of the source means that no default is taken. The text field serves lists, limits and
  // text defaults alike, so a default goes there only for value type 1 with neither list nor
  // limits: "OAK" gives text "OAK" and the number 1.0. In the other cases the default is kept as a
  // number.
  if (!(flags & 0x02)) {
    attribute.flags |= 0x08;
    if ((attribute.flags & 0x03) || attribute.valueType != 1) {
      attribute.defaultValue = recordValue<double>(record, 52);
    } else {
      text = recordText(record, 77, 41);
      attribute.defaultValue = 1.0;  // the record's mark of a default kept as text
    }
  }
  if (!put(import, attribute.text, text, "the value list of attribute \"" + shownName + "\"")) return false;
  const short status = TRN_Add(import.handle, &attribute);
  // An attribute the database already holds is passed over without ending the import.
  return status == TRN_OK || status == TRN_EXISTS ? true : databaseRefused(import, status);
}

short importRecord(short type, void* data) {
  // Called by the analyser for each record; a refusal or a stop request ends the pass here, and
  // record types not listed below are skipped.
  if (!current || !data || detail::stopRequested()) return IVR_STOP;
  const auto* record = static_cast<const unsigned char*>(data);
  bool ok = true;
  switch (type) {
    case 17: ok = importLayer(*current, record); break;
    // Items are collected by list number until an attribute asks for them, so they must come
    // before that attribute in the file.
    case 19: current->items[recordValue<std::int16_t>(record, 0)].push_back(recordText(record, 2, 30)); break;
    case 20: ok = importHeader(*current, record); break;
    case 21: ok = importCode(*current, record); break;
    case 22: ok = importAttribute(*current, record); break;
    default: break;
  }
  return ok ? IVR_OK : IVR_STOP;
}

}  // namespace

int ClcAnalyseIvraFile(const char* ivrPath, const char* crfPath, const char* errorFile, int flags) {
  if (!ivrPath || !crfPath) return ClcMissingArgument;
  if (!(flags & ClcCodelist)) return ClcWrongData;
  if (!detail::eachPathNamesOneFile({ivrPath, crfPath})) return ClcFailed;
  const detail::AnalysisErrorFile errors(errorFile, ivrPath);
  // A file with listed errors ends here, before the new database is created.
  if (const int checked = detail::checkIvraFile(ivrPath, errors); checked != ClcOk) return checked;
  detail::NewCodelistFile target(detail::nativePath(crfPath), {detail::nativePath(ivrPath)});
  if (!target.open(0)) return ClcFailed;
  Import import;
  import.target = &target;
  import.source = ivrPath;
  import.handle = target.handle();
  import.title = target.title();
  current = &import;
  const short status = IVR_Analyse(ivrPath, errors.path(), importRecord, IVR_MODE_READ, nullptr, nullptr);
  current = nullptr;
  // The new database goes with target: the old file stays.
  if (detail::stopRequested()) return ClcStopped;
  // IVR_STOP with a text in the import means one of the record functions refused, and its reason
  // is the exact one. Otherwise the analyser itself failed, and its listing or status explains it.
  // A requested stop also ends in IVR_STOP, so it had to be tested before this.
  if (status != IVR_OK)
    return detail::failWith(ClcFailed, status == IVR_STOP && !import.failure.empty() ? import.failure : errors.failure(status));
  // This is the one path that calls finish; the returns above leave the new database unfinished.
  return target.finish() ? ClcOk : ClcFailed;
}

}  // namespace clc
