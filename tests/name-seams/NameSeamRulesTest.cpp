// The name rules' patterns against planted lines: each crossing of its own is found by its
// rule, the homes' ways and ASCII work are left alone.
#include "tests/name-seams/NameSeamRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The tests plant small pieces of C++ as string literals, hand them to findingsOf under a chosen
// file path, and compare what comes back with a written expectation. Two helpers flatten the
// findings into one string: rulesOf keeps the rule names for cases of one statement,
// findingsOfSource adds line numbers where the place matters. The planted path decides which rules
// apply, so the tests about homes pass paths of their own and keep the source the same. The
// exception list is parsed from a literal and matched against a real finding. The tests share no
// state and may run in any order.
std::string rulesOf(const std::string& line) {
  std::string names;
  // Nothing is sorted or merged here: two findings of the same rule give "x,x", so a case that
  // expects "x" also checks that the statement is reported once. The names stand in the order
  // findingsOf returns them.
  for (const nameseams::Finding& finding : nameseams::findingsOf("a/Planted.cpp", line))
    names += (names.empty() ? "" : ",") + finding.rule;
  // Without findings the loop adds nothing and the string stays empty, which is what the cases of
  // allowed lines compare with.
  return names;
}

// In GBK the second byte of a character can have the value of a backslash or of an ASCII letter. A
// byte search for the separator or a byte-wise case fold can therefore hit half a character, which
// is why such plain lines count as crossings. The cases spell one crossing in many ways, since a
// pattern that knows only one spelling would miss the others: '\\', '\x5c', 0x5C and 92 are all
// the same byte (5 * 16 + 12 = 92).
TEST(NameSeamRules, FindEachCrossingOfItsOwn) {
  // Each entry is a whole source of its own, so no declaration in one case can influence another.
  // A new spelling of a crossing needs just one more entry here; the loop below picks it up.
  const struct {
    // Written as a raw literal, so the backslashes stand as they would in a source file: '\\' here
    // is two backslashes between quotes. The planted text must not contain a closing parenthesis
    // directly followed by a double quote, because that ends the raw literal; such a source has to
    // be written as an ordinary escaped literal.
    const char* line;
    // The complete expected result, not just one rule that must be among the findings. Several
    // names are joined by a comma without a blank, in the order of the findings rather than of the
    // words in the line: setOutputFileName stands before decodeName, yet the expectation is
    // "path-as-text,print-write".
    const char* rule;
  } cases[] = {
      {R"(const auto slash = name.rfind('\\');)", "separator-byte"},
      {R"(std::size_t at = path.find('\\', from);)", "separator-byte"},
      {R"(const auto last = path.find_last_of("\\/");)", "separator-byte"},
      {R"(const auto first = path.find_first_of("/\\");)", "separator-byte"},
      {R"(const char* base = strrchr(p, '\\');)", "separator-byte"},
      {R"(std::replace(text.begin(), text.end(), '\\', '/');)", "separator-byte"},
      {R"(if (name[i] == '\\') slash = i;)", "separator-byte"},
      {R"(while (!folder.empty() && folder.back() == '\\') folder.pop_back();)", "separator-byte"},
      {R"(case '\\':)", "separator-byte"},
      {R"(if (folder.ends_with('\\')) folder.pop_back();)", "separator-byte"},
      {R"(const bool folderName = name.ends_with("\\");)", "separator-byte"},
      {R"(const auto slash = std::ranges::find(name, '\\');)", "separator-byte"},
      {R"(std::ranges::replace(text, '\\', '/');)", "separator-byte"},
      {R"(constexpr std::string_view kSeparators = "/\\";)", "separator-byte"},
      {R"(static const std::string separators{"\\/"};)", "separator-byte"},
      {R"(constexpr char kBackslash = '\\';)", "separator-byte"},
      {R"(inline constexpr char kNotInNames[] = "?*;\\<>/|";)", "separator-byte"},
      {R"(if (c == 0x5C) ++parts;)", "separator-byte"},
      {R"(if (c == 92) ++parts;)", "separator-byte"},
      {R"(if (0x5c != name[i]) continue;)", "separator-byte"},
      {R"(case 92:)", "separator-byte"},
      {R"(const char* slash = strchr(p, 0x5C);)", "separator-byte"},
      {R"(const char* last = std::strrchr(name.c_str(), 92);)", "separator-byte"},
      {R"(const auto at = name.find(static_cast<char>(0x5C));)", "separator-byte"},
      {R"(const auto at = name.rfind('\x5c');)", "separator-byte"},
      {R"(return folder.empty() || platform::fs::isSeparator(folder.back()) ? folder : folder + "/";)", "separator-byte"},
      {R"(if (platform::fs::isSeparator(rest[i])) start = i + 1;)", "separator-byte"},
      {R"(if (std::any_of(path.begin(), path.end(), platform::fs::isSeparator)) {)", "separator-byte"},
      {R"(printer.setOutputFileName(QFile::decodeName(bytes));)", "path-as-text,print-write"},
      {R"(label->setText(QString::fromStdString(path));)", "path-as-text"},
      {R"(const QString shown = QString::fromUtf8(file.filename().string().c_str());)", "path-as-text"},
      {R"(title = QString::fromLocal8Bit(folderName.c_str());)", "path-as-text"},
      {R"(label->setText(QString(path.c_str()));)", "path-as-text"},
      {R"(const QString shown(file.filename().string().c_str());)", "path-as-text"},
      {R"(std::string where = "\n" + platform::text::utf8ToGbk(path);)", "path-as-text"},
      {R"(const std::string folder = dialog.selectedFiles().front().toStdString();)", "path-as-text"},
      {R"(const std::filesystem::path chosen(edit->text().toUtf8().constData());)", "path-as-text,path-from-text"},
      {R"(const std::filesystem::path chosen{edit->text().toStdString()};)", "path-as-text,path-from-text"},
      {R"(auto* action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(text::fromFileName(files[i])), this);)",
       "path-as-text"},
      {R"(const auto name = platform::text::gbkFromPath(platform::fs::fileName(path));)", "path-as-text"},
      {R"(return equalIgnoringAsciiCase(textOf(item), wanted);)", "gbk-as-ascii"},
      {R"(if (strcasecmp(a.c_str(), b.c_str()) == 0) return true;)", "gbk-as-ascii"},
      {R"(if (_stricmp(name, wanted) == 0) return i;)", "gbk-as-ascii"},
      {R"(same = std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));)",
       "gbk-as-ascii"},
      {R"(for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));)", "gbk-as-ascii"},
      {R"(std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });)", "gbk-as-ascii"},
      {R"(auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };)",
       "gbk-as-ascii"},
      {R"(const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);)", "append-open"},
      {R"(FILE* log = std::fopen(name.c_str(), "a");)", "append-open"},
      {R"(FILE* log = fopen(name, "ab");)", "append-open"},
      {R"(FILE* log = _wfopen(name, "a+b");)", "append-open"},
      {R"(std::ofstream out(path, std::ios::binary | std::ios::app);)", "append-open"},
      {R"(std::ofstream out(path, std::ios_base::app);)", "append-open"},
      {R"(if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return false;)", "append-open"},
      {R"(file.open(QFile::Append | QFile::Text);)", "append-open"},
      {R"(const std::string native = platform::fs::driveToNative(path);)", "path-from-text"},
      {R"(folder = platform::fs::toNative(*suite + kGlobalFolder);)", "path-from-text"},
      {R"(const std::string native = folders.toNative(paths[place]);)", "path-from-text"},
      {R"(const auto folder = platform::text::pathFromGbk(*text);)", "path-from-text"},
      {R"(const std::string native = platform::fs::nativeFromAnsi(candidate);)", "private-resolver"},
      {R"(return platform::fs::nativeFromAnsiName(m_strNative, *text);)", "private-resolver"},
      {R"(const QString file = urls.front().toLocalFile();)", "path-from-text"},
      {R"(folder_(QCoreApplication::applicationDirPath()),)", "path-from-text"},
      {R"(const std::filesystem::path folder = text::toFileName(edit->text());)", "path-from-text"},
      {R"(m_fileName = m_edit->text();)", "path-from-text"},
      {R"(dialog.setFolder(platform::text::toFileName(combo->currentText()));)", "path-from-text"},
      {R"(printer.setOutputFileName(chosen);)", "print-write"},
      {R"([&document](QPrinter* target) { document.print(target); });)", "print-write"},
      {R"(browser->document()->print(&printer);)", "print-write"},
      {R"(QPrintPreviewDialog dialog(&printer, parent);)", "print-write"},
      {R"(#include <QPrintPreviewDialog>)", "print-write"},
      {R"(setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);)", "editor-start"},
      {R"(m_pDataList->setEditTriggers(QAbstractItemView::DoubleClicked);)", "editor-start"},
      {R"(view->setEditTriggers(triggers);)", "editor-start"},
      {R"(if (trigger == QAbstractItemView::SelectedClicked) return false;)", "editor-start"},
      {R"(m_tree->editItem(child);)", "editor-start"},
      {R"(list->openPersistentEditor(item);)", "editor-start"},
      {R"(m_pTree->edit(index);)", "editor-start"},
      {R"(view.edit(view.currentIndex());)", "editor-start"},
  };
  // EXPECT_EQ goes on after a mismatch, so one run shows every failing case, and the streamed line
  // tells which one it was. The left side is a std::string, so the contents are compared and not
  // the pointers.
  for (const auto& c : cases) EXPECT_EQ(rulesOf(c.line), c.rule) << c.line;
}

// A call written over lines is the same call: each statement whose parentheses stay open at
// a line's end is read with the lines that close them.
TEST(NameSeamRules, ReadACallSplitOverLinesAsTheSameCall) {
  // The line breaks inside these raw literals are part of the planted source, and so are the
  // blanks that start the continued lines. Joining the lines of a case would leave it testing
  // nothing beyond the one-line cases above.
  const struct {
    const char* line;
    // An empty string asks for no finding at all. The last three cases use it: their path words
    // and their text conversions belong to different calls, and only reading the whole statement
    // as one heap of words would bring them together.
    const char* rule;
  } cases[] = {
      {R"(const auto last = path.find_last_of(
    "\\/");)", "separator-byte"},
      {R"(const char* base = strrchr(p,
                         '\\');)", "separator-byte"},
      {R"(label->setText(QString::fromStdString(
    folder.string()));)", "path-as-text"},
      {R"(browser->document()->print(
    &printer);)", "print-write"},
      {R"(m_pTree->edit(
    index);)", "editor-start"},
      {R"(return std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
  return std::tolower(static_cast<unsigned char>(x)) ==
         std::tolower(static_cast<unsigned char>(y));
});)", "gbk-as-ascii"},
      // A lambda's body is read on its own, and a call's words are its own arguments, never
      // those of the call around it.
      {R"(return PictureOnFirstUse([file = QString::fromLatin1(kThemes).arg(QLatin1String(name))] {
  const QString found = QStandardPaths::locate(QStandardPaths::GenericDataLocation, file);
});)", ""},
      {R"(return choosePdfFile(parent, QString::fromStdString(texts::caption()),
                     proposed, documentFolder);)", ""},
      {R"(const QString importing = QString::fromUtf8(InProgramLanguage(english.c_str(), "%1"))
    .replace(QStringLiteral("%1"), QString::fromStdString(platform::fs::shownPathMarked(GetPath())));)", ""},
  };
  // The case with std::tolower on two lines expects the rule's name once, so this comparison also
  // fails if the statement were reported for each of its lines.
  for (const auto& c : cases) EXPECT_EQ(rulesOf(c.line), c.rule) << c.line;

  // Named at the statement's first line; the statement after it is read on its own.
  const std::vector<nameseams::Finding> found = nameseams::findingsOf(
      "app/Split.cpp", "const int n = count(\n    1);\nconst auto slash = name.rfind(\n  '\\\\');\nint m = 0;\n");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].line, 3u);
  EXPECT_EQ(found[0].text, R"(const auto slash = name.rfind( '\\');)");
}

// The counterpart of the crossings: lines that resemble them but must stay free, so that a pattern
// made wider shows here at once. The first byte of a text cannot be the second half of a
// character, so front() and [0] may be tested for a separator while back() may not. A '/' is 0x2F,
// below the range of GBK's second bytes, so searching for it or turning it into a backslash is
// allowed, while replacing backslashes is found.
TEST(NameSeamRules, LeaveTheHomesWaysAndAsciiWorkAlone) {
  // Several entries guard the edges of a number or literal: 1992 and 920 contain the digits 92
  // without being the byte, 1'000'000 has quotes that open no character literal, and "\\n" holds a
  // backslash that is no separator. Others put a forbidden word into a comment or a message, where
  // it is no call.
  const char* const lines[] = {
      R"(const std::size_t at = platform::text::findLastNameSeparator(name);)",
      R"(const std::size_t slash = platform::text::gbkFindLastOf(path, "\\/");)",
      R"(label->setText(platform::text::shownFileName(path));)",
      R"(edit->setText(platform::text::fromFileName(folder));)",
      R"(const std::string chosen = platform::text::toFileName(dialog.selectedFiles().front());)",
      R"(std::string where = "\n" + platform::text::utf8ToGbk(platform::text::shownName(path));)",
      R"(return platform::text::utf8ToGbk(platform::fs::shownPathMarked(templatePath_));)",
      R"(where = "\n" + platform::text::utf8ToGbk(platform::ui::shownReason(document.LastFileError()));)",
      R"(const auto name = platform::text::gbkFromDiskName(platform::fs::fileName(path));)",
      R"(if (platform::text::equalsNoCase(text, wanted)) return i;)",
      R"(const auto slash = url.rfind('/');)",
      R"(out += "\\n";)",
      R"(message = "cannot find '\\' in the key";)",
      R"(// a comment may say find('\\') or strcasecmp(a, b) freely)",
      R"(/* nor QString::fromStdString(path) here */)",
      R"(layout->addWidget(new QLabel(QString::fromUtf8("Directory："), this));)",
      R"(const bool absolute = !name.empty() && platform::fs::isSeparator(name.front());)",
      R"(const bool rooted = platform::fs::isSeparator(name[0]);)",
      R"(const int drive = std::toupper(static_cast<unsigned char>(path[0])) - 'A';)",
      R"(const long big = 1'000'000;)",
      R"(if (!name.empty() && (name[0] == '\\' || name[0] == '/')) name.erase(0, 1);)",
      R"(std::replace(name.begin(), name.end(), '/', '\\');)",
      R"(const std::string joined = folder + "\\" + name;)",
      R"(constexpr std::string_view kEscape = "\\n";)",
      R"(path[i] = '\\';)",
      R"(if (text.contains('\\') || text.contains('/')) {)",
      R"(while (end < rest.size() && !isSeparator(rest[end])) ++end;)",
      R"(const int year = 1992;)",
      R"(if (width == 920) return;)",
      R"(label->setText(QString(platform::text::shownName(path).c_str()));)",
      R"(platform::fs::AppendFile output(outputFile, platform::fs::appendingTo(read));)",
      R"(FILE* in = std::fopen(name.c_str(), "rb");)",
      R"(std::ifstream in(path, std::ios::binary);)",
      R"(const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);)",
      R"(if (!file.open(QIODevice::ReadOnly)) return {};)",
      R"(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);)",
      R"(zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);)",
      R"(if (!file_.open(path, create)) return false;)",
      R"(std::uint16_t FileService::rename(const std::string& payload, bool folder) {)",
      R"(console.print(message);)",
      R"(::lseek(fd, 0, SEEK_SET);)",
      R"(platform::fs::Result moved = platform::fs::moveFile(from, to, platform::fs::ExistingTarget::Keep);)",
      R"(const int fd = platform::fs::createFile(path, access, platform::fs::kCreateAlways, 0);)",
      R"(// written with ::rename or std::ofstream in a comment)",
      R"(message = "cannot rename(a, b) or open with O_WRONLY";)",
      R"(message = "cannot open with O_APPEND here";)",
      R"(// opened with O_APPEND or std::ios::app in a comment)",
      R"(const QString mode = QStringLiteral("Append");)",
      R"(prompt::ask(kReplaceFile, text, caption, prompt::Icon::Warning);)",
      R"(// asked through platform/prompt, never a QMessageBox of its own)",
      R"(const char* kind = "QMessageBox";)",
      R"(const fs::FileFromText found = fs::fileFromText(text::toFileName(edit->text()), folder_);)",
      R"(const std::filesystem::path folder = platform::process::executableFolder();)",
      R"(label->setText(item->text());)",
      R"(combo->addItem(icon, QString::fromStdString(fs::shownPath(folder)), bytes);)",
      R"(combo->addItem(icon, QString::fromStdString(fs::shownPathMarked(folder)), bytes);)",
      R"(label->setText(QString::fromStdString(fileutil::ShownPcPath(path, 45)));)",
      R"(const std::string native = file.path().native();)",
      R"(view->setEditTriggers(QAbstractItemView::NoEditTriggers);)",
      R"(setEditTriggers(NoEditTriggers);)",
      R"(if (!labels_->edit(list_->indexFromItem(item))) finishRename();)",
      R"(return m_pLabels->edit(ViewIndex(hItem));)",
      R"(tree->Labels().edit(index);)",
      R"(QLineEdit* line = field(0).edit();)",
      R"(const bool opened = QTreeWidget::edit(index, trigger, event);)",
  };
  // The lines are read one at a time, so a variable declared in one entry cannot make another look
  // like a crossing.
  for (const char* line : lines) EXPECT_EQ(rulesOf(line), "") << line;
}

// "line:rule" of each finding of a planted source of several lines.
std::string findingsOfSource(const std::string& source) {
  // The planted file name is the same as in rulesOf and is no home, so the rules that give way in
  // a home stay active. Findings are again kept one by one, and two on the same line appear as
  // "3:a,3:b".
  std::string found;
  for (const nameseams::Finding& finding : nameseams::findingsOf("a/Planted.cpp", source))
    found += (found.empty() ? "" : ",") + std::to_string(finding.line) + ":" + finding.rule;
  return found;
}

// A crossing behind a name of the file's own: a one-line wrapper called with a path, a
// variable that holds a path though no path word names it.
TEST(NameSeamRules, SeeThroughTheFilesOwnWrappersAndPathVariables) {
  const struct {
    // The adjacent literals join into one source, and the expected line numbers count the \n in
    // it. A line added to a case, or a \n left out, shifts the numbers after it.
    const char* source;
    const char* found;
  } cases[] = {
      {"QString fromPath(const std::string& utf8) { return QString::fromStdString(utf8); }\n"
       "label->setText(fromPath(currentFolder_));\n"
       "for (const std::string& name : subfolders(*folder)) list->addItem(fromPath(name));\n",
       "2:path-as-text,3:path-as-text"},
      {"QString shown(const std::string& utf8) { return QString::fromStdString(utf8); }\n"
       "label->setText(shown(currentFolder_));\n"
       "title->setText(shown(platform::text::gbkToUtf8(code)) + shown(fileName));\n"
       "title->setText(shown(code), label(fileName));\n",
       "2:path-as-text,3:path-as-text"},
      {"static std::string engineText(const std::string& p) { return platform::text::utf8ToGbk(p); }\n"
       "record.name = engineText(file.filename().string());\n",
       "2:path-as-text"},
      {"const auto shown = [](const std::string& name) { return QString::fromLatin1(name.c_str()); };\n"
       "item->setText(shown(entry.path().filename().string()));\n",
       "2:path-as-text"},
      {"void show(const std::filesystem::path& where) {\n"
       "  label->setText(QString::fromLatin1(where.c_str()));\n"
       "}\n",
       "2:path-as-text"},
      {"const std::string text = chosen.native();\n"
       "const char* bytes = text.c_str();\n"
       "label->setText(QString::fromLatin1(bytes));\n",
       "3:path-as-text"},
      {"QString fromGbkText(const std::string& gbk) { return platform::text::fromGbk(gbk); }\n"
       "label->setText(fromGbkText(folderName));\n"
       "const std::string text = edit->text().toStdString();\n"
       "label->setText(QString::fromStdString(text));\n",
       ""},
  };
  // The whole string is compared, so a finding too many, one missing and one on the wrong line
  // fail alike.
  for (const auto& c : cases) EXPECT_EQ(findingsOfSource(c.source), c.found) << c.source;
}

// Two rules are checked together because the same loop can break both: walking a selection and
// removing its rows while doing so. What matters is whether the row change is inside a loop
// without a bulk update around that loop, not how the loop is written, so for, range-for, while
// and do are all planted, with and without braces.
TEST(NameSeamRules, NameRowsChangedInALoopAndSelectedItemsDeletedOneByOne) {
  const struct {
    // Loops need their surroundings to be judged, so a case holds the whole block: the place of
    // the BulkUpdate before or inside the loop is the only thing that separates some allowed
    // sources from the found ones.
    const char* source;
    const char* found;
  } cases[] = {
      // A row at a time in a loop: each lays the view out again.
      {"void fill() {\n"
       "  for (int i = 0; i < n; ++i) {\n"
       "    sheet.SetText(texts[i]);\n"
       "    sheet.AddRow();\n"
       "  }\n"
       "}\n",
       "4:rows-in-a-loop"},
      {"while (more) table->insertRow(table->rowCount());\n", "1:rows-in-a-loop"},
      {"for (long r = first; r <= last; ++r) {\n"
       "  m_grid->SetRow(r);\n"
       "  m_grid->SetAction(grid::ActionDeleteRow);\n"
       "}\n",
       "3:rows-in-a-loop"},
      {"do {\n  sheet.RemoveLastRow();\n} while (sheet.GetRowCount() > keep);\n", "2:rows-in-a-loop"},
      {"for (const auto& name : names) list->setVerticalHeaderLabels(labels << name);\n", "1:rows-in-a-loop"},
      {"for (auto& row : rows)\n  if (row.empty()) {\n    model->removeRows(0, 1);\n  }\n", "3:rows-in-a-loop"},
      // A bulk update held inside the loop tells the view once per row all the same.
      {"for (const std::string& code : codes) {\n"
       "  CSpreadSheet::BulkUpdate bulk(m_Sheet);\n"
       "  m_Sheet.InsertRows(1, 1);\n"
       "}\n",
       "3:rows-in-a-loop"},
      // Held around the loop, or rows in one block, or no loop: fine.
      {"void fill() {\n"
       "  CSpreadSheet::BulkUpdate bulk(sheet);\n"
       "  for (int i = 0; i < n; ++i) sheet.AddRow();\n"
       "  while (sheet.GetRowCount() > n) sheet.RemoveLastRow();\n"
       "}\n",
       ""},
      {"{\n  auto bulk = std::make_unique<CSpreadSheet::BulkUpdate>(grid);\n  for (auto r : gone) grid.RemoveRows(r, 1);\n}\n",
       ""},
      {"sheet.SetMaxRows(count);\nsheet.InsertRows(row, count);\n", ""},
      {"for (int i = 0; i < n; ++i)\n  if (keep[i]) { ++kept; }\nsheet.SetMaxRows(kept);\n", ""},
      {"for (;;) { log(\"AddRow()\"); }  // AddRow() here is no call\n", ""},
      // Selected items one by one.
      {"qDeleteAll(list->selectedItems());\n", "1:selected-one-by-one"},
      {"for (QListWidgetItem* item : list->selectedItems()) delete list->takeItem(list->row(item));\n",
       "1:selected-one-by-one"},
      {"while (!tree->selectedItems().isEmpty())\n  delete tree->selectedItems().front();\n", "2:selected-one-by-one"},
      {"const QModelIndexList chosen = view->selectionModel()->selectedRows();\n"
       "for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {\n"
       "  model->removeRow(it->row());\n"
       "}\n",
       "3:rows-in-a-loop"},
      {"for (const QItemSelectionRange& range : view->selectionModel()->selection()) {\n"
       "  removeFromList(range);\n"
       "  model->removeRows(range.top(), range.height());\n"
       "}\n",
       "3:selected-one-by-one,3:rows-in-a-loop"},
      {"for (const auto& range : view->selectionModel()->selection()) rows += range.height();\n"
       "platform::ui::removeSelectedRows(*list);\n",
       ""},
  };
  // The cases without findings include a loop that ends before SetMaxRows is called and a loop
  // that only adds up the heights of selected ranges. They fail here if a loop's reach is taken
  // too far or if reading a selection is mistaken for changing it.
  for (const auto& c : cases) EXPECT_EQ(findingsOfSource(c.source), c.found) << c.source;
  // The home of removal by ranges removes range by range.
  EXPECT_TRUE(nameseams::findingsOf("platform/ui/SelectedRows.cpp",
                                    "for (auto range = joined.rbegin(); range != joined.rend(); ++range)\n"
                                    "  model->removeRows(range->first, count, parent);\n")
                  .empty());
}

// A row change can hide in a function or lambda whose body has no loop, so the rule has to know
// which of the file's own names change rows, also through a second function. The finding then
// belongs to the call inside the loop, since that is where the repetition happens.
TEST(NameSeamRules, RowsChangedThroughCallsAndLambdasInALoop) {
  const struct {
    const char* source;
    const char* found;
  } cases[] = {
      // A lambda that adds a row, called per item.
      {"const auto add = [&](const Point& p) { grid.AddRow(); };\n"
       "for (const Point& p : points) add(p);\n",
       "2:rows-in-a-loop"},
      {"auto drop = [this](int row) {\n  m_grid->RemoveRows(row, 1);\n};\n"
       "for (int row : gone) {\n  drop(row);\n}\n",
       "5:rows-in-a-loop"},
      // A function of the file, a member or free, called in a loop.
      {"void CPointList::AppendLine(const Line& line) {\n  m_Sheet.InsertRows(m_Sheet.GetMaxRows() + 1, 1);\n}\n"
       "void CPointList::Fill() {\n  for (const Line& line : m_Lines) AppendLine(line);\n}\n",
       "5:rows-in-a-loop"},
      {"static void takeOut(QStandardItemModel* model, int row) { model->removeRow(row); }\n"
       "void prune() {\n  int row = 0;\n  while (row < n) {\n    this->check(row);\n    takeOut(model, row);\n  }\n}\n",
       "6:rows-in-a-loop"},
      // Through a second function.
      {"void grow() { sheet.SetMaxRows(sheet.GetMaxRows() + 1); }\n"
       "void addLine(const QString& text) {\n  grow();\n  sheet.SetText(text);\n}\n"
       "void addAll() {\n  for (const QString& text : texts) addLine(text);\n}\n",
       "7:rows-in-a-loop"},
      // Lambdas run per item by an algorithm.
      {"std::for_each(rows.rbegin(), rows.rend(), [&](int row) {\n  table->removeRow(row);\n});\n", "2:rows-in-a-loop"},
      {"std::ranges::for_each(codes, [&](const Code& code) { m_Sheet.InsertRows(1, 1); });\n", "1:rows-in-a-loop"},
      {"std::generate_n(std::back_inserter(ids), count, [&] {\n  model->insertRow(model->rowCount());\n  return next++;\n});\n",
       "2:rows-in-a-loop"},
      {"const auto add = [&](const Point&) { grid.AddRow(); };\nstd::for_each(points.begin(), points.end(), add);\n",
       "2:rows-in-a-loop"},
      // A call per item inside a bulk update held around the loop, a call outside any loop,
      // or a function that changes no rows: fine.
      {"void addLine() { sheet.AddRow(); }\n"
       "void addAll() {\n  CSpreadSheet::BulkUpdate bulk(sheet);\n  for (int i = 0; i < n; ++i) addLine();\n}\n",
       ""},
      {"void addLine() { sheet.AddRow(); }\nvoid once() { addLine(); }\n", ""},
      {"void label(int row) { sheet.SetRowLabel(row, name); }\nfor (int row = 1; row <= n; ++row) label(row);\n", ""},
  };
  // The allowed cases keep the rule from growing too wide: a function that changes rows may be
  // called once outside a loop, or in a loop with a bulk update around it, and one that only sets
  // a label may be called freely.
  for (const auto& c : cases) EXPECT_EQ(findingsOfSource(c.source), c.found) << c.source;
}

// The same source is read under two paths, so the path alone can make the difference.
TEST(NameSeamRules, ReadNoHome) {
  EXPECT_TRUE(nameseams::findingsOf("platform/text/Gbk.cpp", "if (s[i] == '\\\\') return i;").empty());
  // Path.cpp deals with paths but is not left out of the separator rule; this keeps the exemption
  // from spreading from the text home to its neighbours.
  EXPECT_EQ(nameseams::findingsOf("platform/fs/Path.cpp", "if (s[i] == '\\\\') return i;").size(), 1u);
}

// For this rule whole folders are homes: files of platform/fs and platform/text may rebuild a path
// from text, and the file's own name plays no part in these checks.
TEST(NameSeamRules, PathsAreRebuiltFromTextOnlyInTheHomesOfPathsAndText) {
  const std::string line = "const std::string native = driveToNative(path);";
  EXPECT_TRUE(nameseams::findingsOf("platform/fs/FileFromText.cpp", line).empty());
  EXPECT_TRUE(nameseams::findingsOf("platform/text/ShownName.cpp", line).empty());
  EXPECT_EQ(nameseams::findingsOf("platform/ui/FileDialog.cpp", line).size(), 1u);
  // The folder's name has to match as a whole. A comparison with "platform/fs" without the slash
  // after it would also let platform/fsx through, and this line would fail.
  EXPECT_EQ(nameseams::findingsOf("platform/fsx/Paths.cpp", line).size(), 1u);
}

// Here the home is a single file, unlike the rule for rebuilding paths, where the folder counts.
TEST(NameSeamRules, AppendingIsReadEverywhereButInItsHome) {
  const std::string line = "const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);";
  EXPECT_TRUE(nameseams::findingsOf("platform/fs/AppendFile.cpp", line).empty());
  EXPECT_EQ(nameseams::findingsOf("platform/fsx/Log.cpp", line).size(), 1u);
  EXPECT_EQ(nameseams::findingsOf("platform/fs/ReplacementSet.cpp", line).size(), 1u)
      << "the folder of the home is no home: only AppendFile.cpp appends";
  // This name ends in AppendFile.cpp too, so a test of the path's end without the folder separator
  // would wrongly leave it out.
  EXPECT_EQ(nameseams::findingsOf("format/export/LomraAppendFile.cpp", line).size(), 1u);
}

// A printer's file, Qt's preview and a document's own print are named only in platform/ui's
// print home (the files of the suite are written by platform/fs alone: tests/write-symbols).
TEST(NameSeamRules, PrintsAreReadEverywhereButInTheirHome) {
  const std::string print = "printer_.setOutputFileName(text::fromFileName(memory_->name()));";
  // The argument goes through fromFileName, which no rule objects to, so print-write is the only
  // rule in question and a count of 1 further down is unambiguous.
  EXPECT_TRUE(nameseams::findingsOf("platform/ui/PrintFileTarget.cpp", print).empty());
  EXPECT_TRUE(nameseams::findingsOf("platform/ui/PrintPreview.cpp", "QPrintPreviewDialog(&printer, parent)").empty());
  // FileDialog.cpp lies in the same folder as the two files left out above, which shows that the
  // print home is made of certain files and not of all of platform/ui.
  EXPECT_EQ(nameseams::findingsOf("platform/ui/FileDialog.cpp", print).size(), 1u);
  EXPECT_EQ(nameseams::findingsOf("Nvx/Dll/views/NvxHtmlView.cpp", "QPrintPreviewDialog dialog(&printer, window());").size(),
            1u);
}

// Three paths with one line: the home itself, a file in another folder, and a neighbour whose name
// merely begins like the home's.
TEST(NameSeamRules, EditorsAreStartedOnlyByTheLabelEditor) {
  const std::string line = "view->setEditTriggers(QAbstractItemView::AnyKeyPressed);";
  EXPECT_TRUE(nameseams::findingsOf("platform/ui/LabelEditor.cpp", line).empty());
  EXPECT_EQ(nameseams::findingsOf("platform/grid/SpreadSheet.cpp", line).size(), 1u);
  // A match on the beginning "platform/ui/LabelEditor" would take this file for the home; it has
  // to be found like any other.
  EXPECT_EQ(nameseams::findingsOf("platform/ui/LabelEditorHelper.cpp", line).size(), 1u);
}

TEST(NameSeamRules, ReadTheExceptionListByFileAndAnchor) {
  std::vector<std::string> malformed;
  // Five lines with three outcomes: the comment and the blank line are passed over, the third is
  // an entry, and the last two are malformed, one for want of ": " and the other for want of " --
  // ".
  const auto entries = nameseams::exceptionsOf(
      "# a comment\n\n"
      "platform/registry/HiveContent.cpp: rest.find('\\\\') -- registry key paths are ASCII\n"
      "a/b.cpp no colon -- reason\n"
      "a/b.cpp: anchor without reason\n",
      malformed);
  // Stops the test when the entry was not read, since the checks below and the call to excepts use
  // entries[0].
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].file, "platform/registry/HiveContent.cpp");
  // The anchor is kept as written in the list, with both backslashes and nothing unescaped,
  // because it is looked for in a source line that has them both as well.
  EXPECT_EQ(entries[0].anchor, "rest.find('\\\\')");
  EXPECT_EQ(entries[0].reason, "registry key paths are ASCII");
  // Both are counted rather than dropped, so a mistyped exception can be reported instead of
  // silently excepting nothing.
  EXPECT_EQ(malformed.size(), 2u);
  // The finding is made by the real rules and not by hand, so the test also shows that the anchor
  // fits the line text a finding carries: rest.find('\\') is part of the trimmed line.
  const auto findings =
      nameseams::findingsOf("platform/registry/HiveContent.cpp", "  rest = rest.substr(0, rest.find('\\\\'));\n");
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].line, 1u);
  EXPECT_TRUE(nameseams::excepts(entries[0], findings[0]));
  // The text is copied from the finding that was just excepted and only the file differs, so a
  // false result can come only from the file. An exception for one file does not open the same
  // line in another.
  EXPECT_FALSE(nameseams::excepts(entries[0], nameseams::Finding{"platform/registry/Other.cpp", 1, findings[0].text, "", ""}));
}

// The flow rules follow a value through the variable it is kept in and across line breaks.
TEST(NameSeamRules, FollowAValueFromWhereItIsMadeToWhereItIsUsed) {
  // These sources separate where a value is made from where it is used, by a variable, a line
  // break, a range-for or a function of the file. Most come with a near twin that must stay free:
  // a widget's text that is kept and opened is found, the same text kept and shown is not.
  const struct {
    // Printed when the case fails, in place of the source, which is long and spans lines.
    const char* what;
    const char* source;
    // The rules found anywhere in the source, each named once and without line numbers, unlike in
    // the tests above.
    const char* rules;
  } cases[] = {
      {"a disk name's text kept, then resolved",
       "const auto name = platform::text::gbkFromDiskName(file);\nif (!name) return;\n"
       "const auto found = platform::fs::fileFromGbkText(\n    *name, folder);\n",
       "disk-name-resolved"},
      {"a disk name's text resolved in one call over two lines",
       "return platform::fs::pathOfGbkText(\n    platform::text::gbkFromDiskName(entry).value_or(\"\"));\n",
       "disk-name-resolved"},
      {"a disk name's text taken by a range-for, then resolved",
       "for (const std::optional<std::string>& text :\n     {std::nullopt, platform::text::gbkFromDiskName(path)})\n"
       "  if (text && platform::fs::pathOfGbkText(*text) == target) return text;\n",
       "disk-name-resolved"},
      {"a disk name's text handed on by a function of the file, then resolved",
       "CString gbkOf(const std::string& name) { return text::gbkFromDiskName(name).value_or(CString()); }\n"
       "const CString name = gbkOf(entry);\nreturn platform::fs::pathOfGbkText(folder + name);\n",
       "disk-name-resolved"},
      {"a disk name's text handed on by a function of the file, then shown",
       "CString gbkOf(const std::string& name) { return text::gbkFromDiskName(name).value_or(CString()); }\n"
       "label->setText(fromGbk(gbkOf(entry)));\n",
       ""},
      {"a disk name's text put in a record", "const auto name = gbkFromDiskName(file);\nputText(record.name, *name);\n", ""},
      {"the text that leads back, resolved", "const auto text = ansiFromNative(file);\nfileFromGbkText(*text.text, base);\n", ""},
      {"the private resolver called over two lines", "return platform::fs::\n    nativeFromAnsi(text);\n",
       "private-resolver"},
      {"the private resolver by its address", "const auto resolve = &platform::fs::nativeFromAnsiName;\n",
       "private-resolver"},
      {"the private resolver's header", "#include \"platform/fs/AnsiPathResolve.h\"\n", "private-resolver"},
      {"the private resolver's header held in a macro",
       "#define RESOLVER_HEADER <platform/fs/AnsiPathResolve.h>\n#include RESOLVER_HEADER\n", "private-resolver"},
      {"the private resolver's header as a macro's text",
       "#define RESOLVER_HEADER \\\n  \"platform/fs/AnsiPathResolve.h\"\n#include RESOLVER_HEADER\n", "private-resolver"},
      {"a text resolved through the public resolver", "const auto found = platform::fs::fileFromGbkText(text, base);\n",
       ""},
      {"a widget's text kept, then opened", "const QString typed = edit->text();\nQFile file(\n    typed);\n",
       "path-from-text"},
      {"a widget's text kept, then shown", "const QString typed = edit->text();\nlabel->setText(typed);\n", ""},
      {"the program's path over two lines", "const QString self = QCoreApplication::\n    applicationFilePath();\n",
       "path-from-text"},
      {"a URL's path over two lines", "const QString where = url\n    .path();\n", "path-from-text"},
  };
  for (const auto& c : cases) {
    std::string rules;
    // A rule already in the string is skipped, so a source in which the same rule finds two places
    // still gives one name. The check looks for the name as a part of the string and so relies on
    // no rule's name being contained in another's.
    for (const nameseams::Finding& finding : nameseams::findingsOf("a/Planted.cpp", c.source))
      if (rules.find(finding.rule) == std::string::npos) rules += (rules.empty() ? "" : ",") + finding.rule;
    EXPECT_EQ(rules, c.rules) << c.what;
  }
}

}  // namespace
