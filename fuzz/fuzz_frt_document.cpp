// Format files opened in the format editor: loaded and checked against the shipped profile
// and the template the file names, every string of a file that opened formatted with the templates' sample
// values (the editor's preview), and the file saved again.

#include "format/engine/DocFormat.h"
#include "format/engine/DocFormatHost.h"
#include "format/engine/DraloProfile.h"
#include "format/engine/FormatTemplate.h"
#include "format/engine/FormatTemplateManager.h"
#include "format/engine/FrtCodes.h"
#include "format/engine/FrtEngine.h"
#include "format/engine/FrtFormat.h"
#include "format/engine/IniFile.h"
#include "fuzz/FuzzWorkspace.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

std::string shippedFile(const std::string& name) {
  std::ifstream in(std::string(TERRAK_SOURCE_DIR) + "/format/engine/data/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void place(const std::string& relative, const std::string& bytes) {
  fuzz::writeInput(relative, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// The editor as it stands after start-up (profile, then templates, sharing one reader),
// once per process.
struct Editor {
  Editor() {
    fuzz::registerSuiteFolders();
    place("suite/Global/Dralo.ini", shippedFile("Dralo.ini"));
    place("suite/Shared/Templates/Dralo/Dralo.tpl", shippedFile("Dralo.tpl"));
    profile = std::make_unique<format::CDraloProfile>(reader);
    const bool profileLoaded = profile->Load();
    templates = std::make_unique<format::CFormatTemplateManager>(reader);
    fuzz::require(profileLoaded && templates->Load(), "the shipped profile and templates load");
    host.SetTemplateManager(templates.get());
  }

  format::CIniFile reader;
  std::unique_ptr<format::CDraloProfile> profile;
  std::unique_ptr<format::CFormatTemplateManager> templates;
  format::CDocFormatHost host;
  FrtEngine engine{host};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Editor editor;
  const std::string path = fuzz::writeInput("opened.frt", data, size);
  format::CDocFormat document(*editor.profile, *editor.templates, editor.engine);
  // As the editor opens a file: the header names the template the file is checked against.
  std::string templateName;
  if (!document.Load(path, templateName) || templateName.empty()) return 0;
  format::CFormatTemplate* formatTemplate = editor.templates->FindTemplate(templateName);
  if (!formatTemplate) return 0;
  document.SetTemplate(formatTemplate);
  if (document.LoadAndCheck(path) != 1) return 0;

  FrtFormat* format = document.GetFormat();
  if (editor.engine.BindFormat(format) == kFrtOk) {
    char preview[format::CDocFormatHost::kTextBufferSize];
    for (std::size_t i = 0; i < format->StringCount(); ++i)
      editor.engine.Format(format->StringAt(i), preview, sizeof preview);
  }
  document.Save(fuzz::workFolder() + "/saved.frt");
  return 0;
}
