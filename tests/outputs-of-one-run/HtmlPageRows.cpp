// The class library's HTML view as a program shows pictures in it: one view per picture,
// each after its initial update, ShowGraphic, and the page it navigated to. A page's whole
// content is the page of its picture; the pictures lie below drive C:, the pages in the
// user's page cache.

#include "tests/outputs-of-one-run/Row.h"

#include "Nvx/Dll/views/NvxHtmlPages.h"
#include "Nvx/Dll/views/NvxHtmlView.h"
#include "platform/fs/DriveMap.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "tools/testsupport/TestSupport.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <memory>

namespace outputsofonerun {
namespace {

namespace stdfs = std::filesystem;

constexpr const char* kFirstPage = "C__Pic_a.bmp.htm";

Row htmlPageRow() {
  Row row;
  row.name = "HtmlPages";
  row.namesDrivePaths = true;
  // A page reads no file: the picture it shows is named, never opened; a page named as the
  // picture is met through a hard link and a link at the page's name. No page is held open
  // by a run, so more pages than descriptors is a run of many pictures. The pages lie in the
  // program's private cache, whose names it alone chooses: what stands at a page's name there
  // (a stale link, a FIFO, a held file) is passed over to the name's next free form, so every
  // picture is shown, and the picture is never written.
  row.conditions = {Condition::CollidingInputs, Condition::TargetIsAHardLinkOfAnInput,
                    Condition::TargetIsALinkToAnInput, Condition::HeldTarget,
                    Condition::FullFileSystem,  Condition::FewDescriptors,
                    Condition::FifoAtTarget};
  row.prepare = [](const std::string& folder, Condition condition) {
    Scene scene;
    scene.outputFolder = folder + "/out/cache/Terrak/Nvx220/" + std::to_string(::getpid());
    stdfs::create_directories(scene.outputFolder);
    std::vector<std::string> pictures;  // drive paths
    if (condition == Condition::FewDescriptors) {
      for (int i = 0; i < 300; ++i) pictures.push_back("C:\\Pic\\p" + std::to_string(i) + ".bmp");
    } else {
      // The page names of these two meet: "C__Pic_a.bmp.htm".
      pictures = {"C:\\Pic\\a.bmp", "C:\\Pic_a.bmp"};
      scene.everyOutputOwed = condition == Condition::CollidingInputs;
    }
    for (const std::string& picture : pictures) {
      std::string relative = picture.substr(3);
      for (char& c : relative)
        if (c == '\\') c = '/';
      const std::string path = folder + "/" + relative;
      stdfs::create_directories(stdfs::path(path).parent_path());
      std::ofstream(path, std::ios::binary) << "BM picture " << picture;
      scene.inputs.push_back(path);
      const std::string page = NvxHtmlString(picture, FALSE, nullptr);
      scene.outputs.push_back({picture, [page](const std::string& at) { return bytesOf(at) == page; }});
      scene.command.push_back(picture);
    }
    switch (condition) {
      case Condition::TargetIsAHardLinkOfAnInput:
      case Condition::TargetIsALinkToAnInput:
      case Condition::HeldTarget:
      case Condition::FifoAtTarget:
        scene.blockedTarget = scene.outputFolder + "/" + kFirstPage;
        scene.blockedInput = scene.inputs.front();
        scene.everyOutputOwed = true;
        break;
      case Condition::FullFileSystem:
        scene.refusalNames = {"cannot write C:\\out\\cache\\Terrak\\Nvx220\\" + std::to_string(::getpid()) + "\\" +
                              kFirstPage};
        break;
      default: break;
    }
    return scene;
  };
  row.run = [](const std::string& folder, const Scene& scene) {
    const testsupport::ScopedEnv cache("XDG_CACHE_HOME", folder + "/out/cache");
    const platform::fs::ScopedDrive c('C', folder);
    platform::prompt::ScriptedPrompt prompt;
    Answer answer;
    answer.success = true;
    for (const std::string& picture : scene.command) {
      CNvxHtmlView view;
      view.OnInitialUpdate();
      view.ShowGraphic(picture, FALSE, nullptr);
      if (view.CurrentPage().empty())
        answer.success = false;
      else
        answer.reported[picture] = view.CurrentPage();
    }
    for (const platform::prompt::Message& message : prompt.shown()) answer.said += message.text + "\n";
    return answer;
  };
  return row;
}

}  // namespace

std::vector<Row> htmlPageRows() { return {htmlPageRow()}; }

std::vector<Row> rowsUnderTest() {
  std::vector<Row> rows = htmlPageRows();
  for (Row& row : classLibraryFileRows()) rows.push_back(std::move(row));
  return rows;
}

}  // namespace outputsofonerun
