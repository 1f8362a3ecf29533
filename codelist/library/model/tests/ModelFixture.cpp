/*
 * Builds the surroundings of the model tests and opens a manager's inner state to them. ModelTest
 * points the registry at a temporary shared folder and installs a factory that makes a new
 * FakeStorage for each connection. Each of these refers to the one script in the fixture, so its
 * counters outlive the connections. buildRoads makes the sample through the manager's public
 * calls, and CLObjectManagerTestAccess::dump turns a manager into text that can be compared before
 * and after an edit.
 */
#include "ModelFixture.h"

#include "codelist/library/model/KdrConstants.h"
#include "platform/registry/Registry.h"
#include "platform/text/Codepage.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kdrtest {

std::string gbk(const std::string& text) { return platform::text::utf8ToGbk(text); }
std::string utf8(const std::string& text) { return platform::text::gbkToUtf8(text); }

std::string defaultHeader() {
  return "[FileHeader]\nType=KDR_TPL\nCompany=Terrak\nCreated=2026-12-01\nVersion=1\n";
}

std::string templateText(const std::string& body, const std::string& header) {
  // An empty header means the default one, so this function can't produce a file without any
  // header.
  return (header.empty() ? defaultHeader() : header) + body;
}

ScopedTimeZone::ScopedTimeZone(const std::string& zone) : env_(std::make_unique<testsupport::ScopedEnv>("TZ", zone)) {
  // The C library keeps the zone it has read, so it must be told to read TZ again.
  tzset();
}

ScopedTimeZone::~ScopedTimeZone() {
  // Reset by hand, because members are destroyed only after this body has run, and tzset must
  // already see the old TZ.
  env_.reset();
  tzset();
}

namespace {

class FakeStorage : public CCLStorage {
 public:
  FakeStorage(CCLObjectManager* manager, FakeStorageScript& script) : CCLStorage(manager), script_(script) {}
  void Prepare() override {}
  void Open() override {
    // Counted before the throw, so a failed open counts as well.
    ++script_.opened;
    if (script_.failOpen) throw CCLDBException(3340, {}, kdr::STR_DB_VENDB, "TRN_Open");
  }
  void Close() override { ++script_.closed; }
  void ReadCodelist(unsigned index, CCodelist& codelist) override {
    // An index past the end leaves the code list as it was passed in, without a name.
    if (index >= script_.registeredNames.size()) return;
    codelist.SetName(script_.registeredNames[index]);
    codelist.SetTemplateID(script_.templateId);
  }

 private:
  // Belongs to the test fixture, which must outlive the connection.
  FakeStorageScript& script_;
};

}  // namespace

ModelTest::ModelTest() {
  // The folder name is not ASCII, so paths taken from the registry value work only if they are
  // converted between GBK and UTF-8.
  const std::filesystem::path shared = std::filesystem::path(shared_.path()) / "共享";
  std::filesystem::create_directories(shared / "Templates" / "Codelist");
  platform::registry::writeString(platform::registry::Hive::LocalMachine, "SOFTWARE\\Terrak\\Shared", "Path",
                                  gbk(shared.string()));
  SetCLDatabaseStorageFactory([this](CCLObjectManager* manager) -> std::unique_ptr<CCLStorage> {
    return std::make_unique<FakeStorage>(manager, storage_);
  });
}

// The factory holds a pointer to this fixture, so it must be gone before storage_ is.
ModelTest::~ModelTest() { SetCLDatabaseStorageFactory(nullptr); }

std::string ModelTest::templatePath() const {
  return (std::filesystem::path(shared_.path()) / "共享" / "Templates" / "Codelist" / "KDR.tpl").string();
}

void ModelTest::writeTemplate(const std::string& utf8Text) {
  std::string crlf;
  // Going byte by byte is possible after the conversion, since the second byte of a GBK character
  // is never a line feed.
  for (char c : gbk(utf8Text)) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  // Binary mode keeps the line ends as built above. The temporary stream is closed at the end of
  // the statement, so the file is complete when the caller reads it.
  std::ofstream(templatePath(), std::ios::binary) << crlf;
}

std::unique_ptr<CCLObjectManager> ModelTest::makeManager(bool singleView) {
  auto manager = std::make_unique<CCLObjectManager>();
  manager->SetInitKDRExplorerView(CInitKDRExplorerView(false, singleView));
  return manager;
}

namespace detail {

void dumpAttribute(std::ostringstream& out, const CAttribute& a) {
  out << "      A " << a.GetName() << " id" << a.GetID() << " t" << a.GetAttrType() << " v" << a.GetValueType() << " r"
      << a.GetValueRegion() << " [" << a.GetValueList() << "] (" << a.GetDefaultValue() << ")\n";
}

// A field left out here could change without any before-and-after comparison noticing, so new
// fields of a list, layer or code belong in this text.
void dumpCodelist(std::ostringstream& out, const CCodelist& c) {
  out << "C " << c.GetName() << " id" << c.GetID() << " s" << c.GetStateValue() << " d" << c.GetDate() << " a"
      << c.GetAuthor() << " l" << c.GetLocation() << " n" << c.IsNameChanged() << " t" << c.GetTemplateID() << "\n";
  for (const CLayer* layer : c.Layers()) {
    out << "  L " << layer->GetName() << " id" << layer->GetID() << "\n";
    for (const CCode* code : layer->Codes()) {
      out << "    K " << code->GetCodeText() << " '" << code->GetName() << "' s" << code->GetState() << " o"
          << code->GetObjectType() << " k" << code->GetShortCut() << "\n";
      for (unsigned i = 0; i < code->GetAttributeCount(); ++i) dumpAttribute(out, *code->GetAttribute(i));
    }
  }
}

}  // namespace

// AddCode fills the current layer, so each layer is made current before its codes are added. L2
// comes first and L1 last, which leaves the selection in L1.
void buildRoads(CCLObjectManager& m, bool stored) {
  m.AddCodelist("Roads");
  m.SetCurrentCodelist("Roads");
  m.AddLayer("L1");
  m.AddLayer("L2");
  m.SetCurrentLayer("L2");
  m.AddCode("2001", nullptr);
  m.SetCurrentLayer("L1");
  m.AddCode("1001", nullptr);
  m.AddCode("1002", nullptr);
  m.SetCurrentCode("1001");
  m.AddAttribute("X");
  m.AddAttribute("Y");
  m.AddAttribute("Z");
  m.SetCurrentAttribute("X");
  // Set last, so the list ends as Stored whatever state the calls above gave it.
  if (stored) ::CLObjectManagerTestAccess::codelist(m, m.GetCodelistIndex("Roads"))->SetState(CCode::Stored);
}

}  // namespace kdrtest

using kdrtest::detail::dumpCodelist;

std::string CLObjectManagerTestAccess::dump(const CCLObjectManager& m) {
  std::ostringstream out;
  // 17 significant digits tell any two doubles apart; with the default of 6, a small change of a
  // date would be lost in rounding.
  out.precision(17);
  for (const CCodelist* c : m.codelists_.Items()) dumpCodelist(out, *c);
  for (const CCodelist* c : m.deletedCodelists_.Items()) {
    out << "deleted ";
    dumpCodelist(out, *c);
  }
  // The selection, the one put aside and the view flag belong to the text too, so a comparison
  // also catches an edit that only moves the selection.
  out << "current " << m.currentCodelist_ << " " << m.currentLayer_ << " " << m.currentCode_ << " "
      << m.currentAttribute_ << " pre " << m.preChosenCodelist_ << " " << m.preChosenLayer_ << " "
      << m.preChosenCode_ << " " << m.preChosenAttribute_ << " saved " << m.clObjectSaved_ << " layers "
      << m.environment_.layerViewEnabled;
  return out.str();
}

const CCodelist* CLObjectManagerTestAccess::deletedRecord(const CCLObjectManager& m, unsigned index) {
  return m.deletedCodelists_.Get(index);
}

CCodelist* CLObjectManagerTestAccess::codelist(const CCLObjectManager& m, unsigned index) {
  return m.codelists_.Get(index);
}

bool CLObjectManagerTestAccess::adapt(CCLObjectManager& m, unsigned index) {
  return m.AdaptCodelistToTemplate(m.codelists_.Get(index));
}

