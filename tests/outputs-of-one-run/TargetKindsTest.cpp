// The GNSS converters (quality control, raw data to RINEX, RINEX to compact RINEX) as a client
// calls them, against what their target folder's text names: a file, a FIFO, a device, no
// text at all, a folder beside the working folder reached through "..", a folder named
// relative to the working folder ("rel", "./rel", "sub/../rel", "."), new folders for a source
// the converter refuses, and a folder holding a file whose name differs from an output's only
// in case. A target that is no folder, or a refused source, is refused before anything is
// made or written, and nothing else lands in the working folder; otherwise
// every file the produced list names is on disk by those very bytes, and no output has a twin
// differing in case.

#include "Components/Brevin/qc/Qrd42QC.h"
#include "Components/Brevin/raw/ConvertedFiles.h"
#include "Components/Brevin/raw/Qrd42Rinex.h"
#include "Components/Brevin/raw/tests/RawTestFiles.h"
#include "Components/Brevin/rinex/Rinex2CRinex.h"
#include "platform/fs/DriveMap.h"
#include "platform/text/FileNameCase.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace stdfs = std::filesystem;

struct Answer {
  bool success = false;
  std::string error;
  std::vector<std::string> listed;
};

std::vector<std::string> listedOf(CConvertedFiles& produced) {
  std::vector<std::string> listed;
  std::int32_t count = 0;
  produced.get_Count(&count);
  for (std::int32_t index = 0; index < count; ++index) {
    CString name;
    produced.get_FileData(index, name, nullptr, nullptr, nullptr, nullptr, nullptr);
    listed.push_back(name);
  }
  return listed;
}

// A raw file of the newer format with two periods (two points).
std::string rawSource(const std::string& folder) {
  qrdgen::Options options = rawtest::options(qrdgen::Generation::Newer);
  options.tracks.clear();
  for (const char* point : {"P1", "P2"}) {
    qrdgen::TrackPlan track;
    track.epochs = 20;
    track.pointId = point;
    options.tracks.push_back(track);
  }
  const qrdgen::Output output = qrdgen::generate(options);
  stdfs::create_directories(folder);
  const std::string path = folder + "/0.m00";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(output.bytes.data()), static_cast<std::streamsize>(output.bytes.size()));
  return path;
}

std::string observationSource(const std::string& folder) {
  stdfs::create_directories(folder);
  const std::string path = folder + "/delf0010.21o";
  stdfs::copy_file(rawtest::observationFile(), path);
  return path;
}

struct Converter {
  const char* name;
  // Makes the source in folder; its path.
  std::function<std::string(const std::string& folder)> source;
  // Makes a source in folder that the converter takes and then refuses; its path. Null: the
  // source, gone once it is taken (its scan fails).
  std::function<std::string(const std::string& folder)> refusedSource;
  // Adds the source, calls afterAdding (when given), and converts.
  std::function<Answer(const std::string& source, const std::string& target, const std::string& work,
                       const std::function<void()>& afterAdding)>
      run;
};

// Adds source to converter and converts into target: the answer with the produced files.
Answer conversion(IConverter& converter, const std::string& source, const std::string& target,
                  const std::string& work, const std::function<void()>& afterAdding) {
  if (converter.AddSourceFile(source) != S_OK) return Answer{false, "source refused", {}};
  if (afterAdding) afterAdding();
  Answer answer;
  CConvertedFiles produced;
  answer.success = converter.Convert(target, &produced, work) == S_OK;
  converter.get_Error(&answer.error);
  answer.listed = listedOf(produced);
  return answer;
}

// An observation file under a name that is no observation file's ("*.yyO"): refused before
// it is read.
std::string misnamedObservationSource(const std::string& folder) {
  const std::string path = folder + "/delf0010.21x";
  stdfs::create_directories(folder);
  stdfs::copy_file(rawtest::observationFile(), path);
  return path;
}

const Converter kConverters[] = {
    {"quality control", rawSource, nullptr,
     [](const std::string& source, const std::string& target, const std::string&, const std::function<void()>& afterAdding) {
       CQrd42QC converter;
       converter.put_ElevationCutoff(10.0);
       return conversion(converter, source, target, "", afterAdding);
     }},
    {"RINEX", rawSource, nullptr,
     [](const std::string& source, const std::string& target, const std::string& work,
        const std::function<void()>& afterAdding) {
       CQrd42Rinex converter;
       converter.put_TargetFileTypes(TargetFileObservation | TargetFileNavigation);
       return conversion(converter, source, target, work, afterAdding);
     }},
    {"compact RINEX", observationSource, misnamedObservationSource,
     [](const std::string& source, const std::string& target, const std::string&, const std::function<void()>& afterAdding) {
       CRinex2CRinex converter;
       return conversion(converter, source, target, "", afterAdding);
     }},
};

enum class Kind { File, Fifo, Device, EmptyText, SiblingFolder, Relative, RefusedSource, BackslashFolders, CaseTwin };

struct TargetCase {
  const char* name;
  Kind kind;
  const char* text = "";  // a relative target's text, in the working folder "cwd"
  const char* below = "";  // where its outputs lie below the working folder
  const char* refusal = "";  // why a target that is no folder is refused
};

const TargetCase kTargets[] = {
    {"a file", Kind::File, "", "", "a file, not a folder"},
    {"a FIFO", Kind::Fifo, "", "", "a FIFO, not a folder"},
    {"a device", Kind::Device, "", "", "a device, not a folder"},
    {"no text (the source's folder)", Kind::EmptyText},
    {"../w/x from a sibling folder", Kind::SiblingFolder},
    {"rel, below the working folder", Kind::Relative, "rel", "/rel"},
    {"./rel", Kind::Relative, "./rel", "/rel"},
    {"sub/../rel", Kind::Relative, "sub/../rel", "/rel"},
    {". (the working folder)", Kind::Relative, ".", ""},
    {"new/sub for a refused source", Kind::RefusedSource, "new/sub"},
    {"y\\z, new folders parted by a backslash", Kind::BackslashFolders},
    {"a folder with a case twin of an output", Kind::CaseTwin},
};

std::map<std::string, std::string> filesIn(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : stdfs::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] =
        entry.is_regular_file() ? std::string(std::istreambuf_iterator<char>(in), {}) : "(no file)";
  }
  return files;
}

std::string swappedCase(std::string name) {
  for (char& c : name) c = std::isupper(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c))
                                                                      : static_cast<char>(std::toupper(c));
  return name;
}

// Runs from a working folder "cwd" of its own holding a user's file, which the run leaves.
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::string& folder) : previous_(stdfs::current_path()) {
    stdfs::create_directories(folder);
    std::ofstream(folder + "/QC_QG01_20210101_0300(2).log") << "the user's file";
    stdfs::current_path(folder);
  }
  ~WorkingFolder() { stdfs::current_path(previous_); }

 private:
  stdfs::path previous_;
};

TEST(TargetKinds, ATargetThatIsNoFolderIsRefusedAndEveryListedOutputIsOnDisk) {
  for (const Converter& converter : kConverters) {
    for (const TargetCase& target : kTargets) {
      SCOPED_TRACE(std::string(converter.name) + " into " + target.name);
      testsupport::TempDir dir;
      const std::string root = stdfs::canonical(dir.path()).string();
      const platform::fs::ScopedDrive drive('T', root);
      const std::string sourceFolder = root + "/raw";
      std::string source = converter.source(sourceFolder);
      std::string text = root + "/target";
      std::string outputs = text;  // where the outputs must lie
      switch (target.kind) {
        case Kind::File: std::ofstream(text) << "a user's file"; break;
        case Kind::Fifo: ASSERT_EQ(::mkfifo(text.c_str(), 0600), 0); break;
        case Kind::Device: ASSERT_EQ(::mknod(text.c_str(), S_IFCHR | 0600, makedev(1, 3)), 0); break;
        case Kind::EmptyText:
          text.clear();
          outputs = sourceFolder;
          break;
        case Kind::SiblingFolder:
          source = "../raw/" + stdfs::path(source).filename().string();
          text = "../w/x";
          outputs = root + "/w/x";
          break;
        case Kind::Relative:
          text = target.text;
          outputs = root + "/cwd" + target.below;
          break;
        case Kind::RefusedSource:
          if (converter.refusedSource) source = converter.refusedSource(root + "/refused");
          text = target.text;
          break;
        case Kind::BackslashFolders:
          text = root + "/y\\z";
          outputs = root + "/y/z";
          break;
        case Kind::CaseTwin: {
          // The names this conversion gives its outputs, each planted with its case swapped.
          const Answer scout = converter.run(source, root + "/scout", root + "/work", {});
          ASSERT_TRUE(scout.success) << scout.error;
          stdfs::create_directories(text);
          for (const std::string& listed : scout.listed)
            std::ofstream(text + "/" + swappedCase(stdfs::path(listed).filename().string())) << "an old output";
          break;
        }
      }
      const bool folder = target.kind != Kind::File && target.kind != Kind::Fifo && target.kind != Kind::Device;
      struct stat before {};
      ASSERT_EQ(::lstat((root + "/target").c_str(), &before) == 0,
                target.kind != Kind::EmptyText && target.kind != Kind::SiblingFolder &&
                    target.kind != Kind::Relative && target.kind != Kind::RefusedSource &&
                    target.kind != Kind::BackslashFolders);

      Answer answer;
      std::map<std::string, std::string> workingFolder;
      {
        WorkingFolder working(root + "/cwd");
        std::function<void()> afterAdding;
        if (target.kind == Kind::RefusedSource && !converter.refusedSource)
          afterAdding = [&source] { stdfs::remove(source); };
        answer = converter.run(source, text, root + "/work", afterAdding);
        workingFolder = filesIn(".");
        // Listed names relative to the working folder lead there.
        for (std::string& listed : answer.listed) listed = stdfs::absolute(listed).lexically_normal().string();
      }
      // Nothing but the outputs a relative target names is written into the working folder.
      std::set<std::string> expected{"QC_QG01_20210101_0300(2).log"};
      if (target.kind == Kind::Relative && *target.below) expected.insert(target.below + 1);
      if (target.kind == Kind::Relative && !*target.below)
        for (const std::string& listed : answer.listed) expected.insert(stdfs::path(listed).filename().string());
      std::set<std::string> names;
      for (const auto& [name, bytes] : workingFolder) names.insert(name);
      EXPECT_EQ(names, expected);
      // A report of that very name put in the working folder replaces it, as in any target folder.
      const bool replaced = std::any_of(answer.listed.begin(), answer.listed.end(), [&](const std::string& listed) {
        return listed == root + "/cwd/QC_QG01_20210101_0300(2).log";
      });
      if (!replaced) EXPECT_EQ(workingFolder["QC_QG01_20210101_0300(2).log"], "the user's file");
      if (target.kind == Kind::RefusedSource) {
        EXPECT_FALSE(answer.success);
        EXPECT_NE(answer.error, "source refused") << "taken as a source, refused in the conversion";
        EXPECT_FALSE(answer.error.empty());
        EXPECT_TRUE(answer.listed.empty());
        continue;
      }
      if (!folder) {
        EXPECT_FALSE(answer.success);
        EXPECT_EQ(answer.error, std::string("Create directory failed (Access, Protection) : T:\\target (") +
                                    target.refusal + ")");
        EXPECT_TRUE(answer.listed.empty());
        struct stat after {};
        ASSERT_EQ(::lstat(text.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_rdev, before.st_rdev);
        if (target.kind == Kind::File) EXPECT_EQ(filesIn(root).at("target"), "a user's file");
        continue;
      }
      ASSERT_TRUE(answer.success) << answer.error;
      ASSERT_FALSE(answer.listed.empty());
      for (const std::string& listed : answer.listed) {
        SCOPED_TRACE(listed);
        struct stat file {};
        ASSERT_EQ(::lstat(listed.c_str(), &file), 0) << "listed but not on disk";
        EXPECT_TRUE(S_ISREG(file.st_mode));
        EXPECT_EQ(stdfs::path(listed).parent_path(), stdfs::path(outputs));
        int twins = 0;
        for (const auto& [name, bytes] : filesIn(outputs))
          twins += platform::text::fileNamesEqualNoCase(name, stdfs::path(listed).filename().string()) ? 1 : 0;
        EXPECT_EQ(twins, 1) << "an output beside a twin differing in case";
      }
    }
  }
}

}  // namespace
