#pragma once
// Small conversions the format tools share: numbers to and from text, string-table texts,
// line-wise text files, comma lists into combo boxes, digit runs, block identifiers and
// the text of an engine return code. Texts are code page 936 bytes.

#include <cstdint>
#include <iosfwd>
#include <string>

class CUtility {
 public:
  // The combo-box messages the dialogs' boxes answer (insert at the end, selection, count,
  // item data); the editor adapts its widgets to it.
  class ComboBox {
   public:
    virtual ~ComboBox() = default;
    virtual int AddString(const std::string& text) = 0;
    virtual int GetCurSel() const = 0;  // -1 when nothing is selected
    virtual int SetCurSel(int index) = 0;
    virtual int GetCount() const = 0;
    virtual std::intptr_t GetItemData(int index) const = 0;
  };

  // Decimal text, "0" put in front up to width characters (after a minus sign).
  static std::string IntToString(long value, int width);
  static long StringToLong(const std::string& text);
  // "%.<decimals>f"; a negative number of decimals is the default six.
  static std::string DoubleToString(double value, int decimals);
  static double StringToDouble(const std::string& text);

  // The text of id in the Dralo string table; empty when there is none.
  static std::string LoadResString(unsigned id);
  // The text of engine return code code (string kEngineMessageBase + code).
  static constexpr unsigned kEngineMessageBase = 1118;
  static std::string GetEngineMessage(unsigned code);

  // Writes a text-mode file: "\n" goes out as CR LF. On a failure "error writing to file" is
  // shown and the answer is false.
  static bool WriteString(std::ostream& file, const std::string& text);
  static bool WriteLine(std::ostream& file, const std::string& text);
  // One line without its line end (CR LF or LF). false at the end of the file with failed
  // false; on a read failure "error read from file" is shown and failed stays true.
  static bool ReadLine(std::istream& file, std::string& line, bool& failed);

  // The text before the first separator; the list keeps the text after it. Without a
  // separator the answer is empty and the list unchanged.
  static std::string SplitToken(std::string& list, const std::string& separator);
  // SplitToken after appending the separator to the list.
  static std::string NextToken(std::string& list, const std::string& separator);

  // Appends the comma-separated items of string stringId, stopping at the first empty one.
  static void FillComboBox(ComboBox& combo, unsigned stringId);
  static int GetComboSelection(const ComboBox& combo);
  static int SetComboSelection(ComboBox& combo, int index);
  // Selects the first item whose data equals data, else item 0 when there are items.
  static void SelectComboItemData(ComboBox& combo, std::intptr_t data);

  static int MakeBlockId(int millionsPart, int type, int number);
  static void SplitBlockId(int id, int& millionsPart, int& type, int& number);
  static int GetBlockIdType(int id);
  static bool IsOutputBlockId(int id);

  static std::string LeadingDigits(const std::string& text);
  static std::string TrailingDigits(const std::string& text);
};
