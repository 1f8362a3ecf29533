/*
 * Lists a database as text by opening it read-only and walking its rows: for each code list the
 * layers, then each code with one short cut and its attributes beneath it. Each loop hands the seq
 * of the row just printed back to the database to get the next one. The text grows in out and is
 * replaced by a reason if the file cannot be opened or a read fails.
 */
#include "maker/tarn025/TarnDump.h"

#include "maker/tarn025/TarnDatabase.h"
#include "maker/tarn025/TarnDates.h"
#include "platform/text/CrtFormat.h"
#include "platform/text/Numbers.h"

namespace tarn {
namespace {

// Quoted, with control bytes (the 0x01 between list items) as \xNN; GBK bytes stay.
std::string dumpQuoted(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    // The byte is unsigned so that values from 0x80 up do not turn negative and pass for control
    // bytes.
    if (c < 0x20 || c == 0x7F) out += platform::text::crtFormat("\\x%02X", c);
    else if (c == '"' || c == '\\') (out += '\\') += static_cast<char>(c);
    else out += static_cast<char>(c);
  }
  return out + "\"";
}

std::string date(double mjd) {
  _IVR_DATIME t{};
  // A date that cannot be converted still shows, as its raw number in brackets.
  if (!mjdToDateTime(mjd, t)) return "(" + platform::text::doubleToText(mjd) + ")";
  return platform::text::crtFormat("%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

}  // namespace

bool dumpFile(const std::string& nativePath, std::string& out) {
  Database db;
  if (db.open(nativePath, false) != Opened::Ok) {
    out = nativePath + ": no code-list database\n";
    return false;
  }
  // The release is major * 256 + minor, so 512 prints as 2.0.
  out = platform::text::crtFormat("release %d.%d\n", db.release() / 256, db.release() % 256);
  for (const ListRow& list : db.lists()) {
    out += "codelist " + dumpQuoted(list.name) + " author " + dumpQuoted(list.author) + " date " + date(list.date) +
           " template " + std::to_string(list.templateId) + "\n";
    for (auto layer = db.layerAfter(list.list, 0, nullptr); layer; layer = db.layerAfter(list.list, layer->seq, nullptr))
      out += "  layer " + std::to_string(layer->id) + " " + dumpQuoted(layer->name) + "\n";
    for (auto code = db.codeAfter(list.list, 0, nullptr, nullptr); code;
         code = db.codeAfter(list.list, code->seq, nullptr, nullptr)) {
      out += "  code " + std::to_string(code->id) + " layer " + std::to_string(code->layerId) + " " +
             dumpQuoted(code->code) + " " + dumpQuoted(code->name) + " type " + std::to_string(code->objectType);
      if (auto shortcut = db.shortcutAfter(list.list, 0, code->id))
        out += " shortcut " + std::to_string(shortcut->shortCut);
      out += "\n";
      for (auto a = db.attributeAfter(list.list, 0, &code->id, nullptr); a;
           a = db.attributeAfter(list.list, a->seq, &code->id, nullptr))
        out += "    attribute " + std::to_string(a->id) + " " + dumpQuoted(a->name) + " type " +
               std::to_string(a->valueType) + platform::text::crtFormat(" flags 0x%02X", a->flags) + " text " +
               dumpQuoted(a->text) + " default " + platform::text::doubleToText(a->defaultValue) + "\n";
    }
  }
  // A failed read ends a loop just as the last row does, so only ok() tells them apart; the
  // partial listing is then dropped.
  if (!db.ok()) {
    out = nativePath + ": damaged code-list database\n";
    return false;
  }
  return true;
}

}  // namespace tarn
