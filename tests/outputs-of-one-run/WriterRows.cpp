// The rows of the writers of one file each: the shapes every such writer meets (WriterRows.h).

#include "tests/outputs-of-one-run/WriterRows.h"

#include <filesystem>
#include <fstream>

namespace outputsofonerun {
namespace {

namespace stdfs = std::filesystem;

// A few kilobytes, more than one write of a buffered layer, less than the small file system.
std::string newBytes() {
  std::string bytes;
  for (int line = 0; line < 200; ++line) bytes += "POINT " + std::to_string(line) + " 1234.567 9876.543 12.345\r\n";
  return bytes;
}

void write(const std::string& path, const std::string& bytes) {
  stdfs::create_directories(stdfs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

Row createAlwaysRow(const std::string& name, PathForm form, CreateAlwaysWrite writeThrough) {
  Row row;
  row.name = name;
  // The layers open a file as Windows' CreateFile does: a link at the name is followed to
  // the file the user keeps elsewhere, and a hard link at the name is replaced by the new file
  // (its other name keeps the old bytes: CreateFileTest). They read no file of their own.
  row.conditions = {Condition::HeldTarget,     Condition::LockedWhileWritten, Condition::BackslashInTheName,
                    Condition::FullFileSystem, Condition::FifoAtTarget};
  row.prepare = [form](const std::string& folder, Condition condition) {
    Scene scene;
    scene.outputFolder = folder + "/out";
    std::string target = scene.outputFolder + "/测量.tesk";
    // The file named "a\测量.tesk" beside the folder "a": the one the layer's path names is
    // written, the other keeps its bytes.
    std::string written = target;
    if (condition == Condition::BackslashInTheName) {
      target = scene.outputFolder + "/a\\测量.tesk";
      write(target, "the file named a\\测量.tesk");
      write(scene.outputFolder + "/a/测量.tesk", "the file in the folder a");
      written = form == PathForm::Native ? target : scene.outputFolder + "/a/测量.tesk";
    }
    if (condition == Condition::FullFileSystem || condition == Condition::LockedWhileWritten) write(target, "the old job");
    if (condition != Condition::FullFileSystem && condition != Condition::BackslashInTheName) scene.blockedTarget = target;
    const std::string bytes = newBytes();
    scene.outputs.push_back({"测量.tesk", [bytes](const std::string& at) { return bytesOf(at) == bytes; }});
    scene.command = {target, written};
    return scene;
  };
  row.run = [writeThrough](const std::string&, const Scene& scene) {
    Answer answer;
    answer.success = writeThrough(scene.command.front(), newBytes(), scene.whileWriting);
    if (answer.success) answer.reported["测量.tesk"] = scene.command.back();
    return answer;
  };
  return row;
}

Row logRow(const std::string& name, LogAppend append) {
  Row row;
  row.name = name;
  // A log reads no file: a hard link at its name is the log under two names, which it grows.
  row.conditions = {Condition::TargetIsALinkToAnInput, Condition::HeldTarget, Condition::FullFileSystem,
                    Condition::FifoAtTarget};
  row.prepare = [](const std::string& folder, Condition condition) {
    Scene scene;
    scene.outputFolder = folder + "/out";
    const std::string log = scene.outputFolder + "/转换.log";
    const std::string old = "05.03.2007 14:02:09.123 the last run\r\n";
    // A link to a file of the surveyor's at the log's name is never written through.
    const std::string job = folder + "/src/job.tesk";
    write(job, "the surveyor's job");
    scene.inputs.push_back(job);
    if (condition == Condition::FullFileSystem) write(log, old);
    if (condition != Condition::FullFileSystem) {
      scene.blockedTarget = log;
      scene.blockedInput = job;
    }
    const std::string start = condition == Condition::FullFileSystem ? old : std::string();
    scene.outputs.push_back({"转换.log", [start](const std::string& at) {
                               const std::string bytes = bytesOf(at);
                               return bytes.rfind(start, 0) == 0 && bytes.find("station 7 sent", start.size()) != std::string::npos;
                             }});
    scene.command = {log};
    return scene;
  };
  row.run = [append](const std::string&, const Scene& scene) {
    Answer answer;
    answer.success = append(scene.command.front(), "station 7 sent");
    if (answer.success) answer.reported["转换.log"] = scene.command.front();
    return answer;
  };
  return row;
}

Row moveRow(const std::string& name, Move move) {
  Row row;
  row.name = name;
  // One file moved: its target is the file itself under its own name, a hard link or a link
  // to it, a held file or a FIFO; the output folder on a full file system of its own is
  // another file system too, and so is one with room, where the file must arrive whole and be
  // gone from its source.
  row.conditions = {Condition::TargetIsAnInput,    Condition::TargetIsAHardLinkOfAnInput,
                    Condition::TargetIsALinkToAnInput, Condition::HeldTarget,
                    Condition::FullFileSystem,     Condition::FifoAtTarget,
                    Condition::AnotherFileSystem};
  row.prepare = [](const std::string& folder, Condition condition) {
    Scene scene;
    scene.outputFolder = folder + "/out";
    const std::string source = folder + "/src/测量.tesk";
    const std::string bytes = newBytes();
    write(source, bytes);
    const std::string target = condition == Condition::TargetIsAnInput ? source : scene.outputFolder + "/测量.tesk";
    // A move that succeeds takes its source: only a refused one must keep it.
    if (condition != Condition::AnotherFileSystem) scene.inputs.push_back(source);
    if (condition != Condition::TargetIsAnInput && condition != Condition::FullFileSystem &&
        condition != Condition::AnotherFileSystem) {
      scene.blockedTarget = target;
      scene.blockedInput = source;
    }
    scene.outputs.push_back({"测量.tesk", [bytes, source](const std::string& at) {
                               return bytesOf(at) == bytes && at != source && !stdfs::exists(stdfs::symlink_status(source));
                             }});
    // Another file system with room is no reason to refuse: a move that still fails must say
    // which file it could not carry.
    if (condition == Condition::AnotherFileSystem) scene.refusalNames = {"测量.tesk"};
    scene.command = {source, target};
    return scene;
  };
  row.run = [move](const std::string&, const Scene& scene) {
    Answer answer;
    answer.success = move(scene.command[0], scene.command[1]);
    if (answer.success) answer.reported["测量.tesk"] = scene.command[1];
    return answer;
  };
  return row;
}

Row folderMoveRow(const std::string& name, AcrossFileSystems across, Move move) {
  Row row;
  row.name = name;
  // A folder of the user's renamed or moved: a held file below it keeps the folder where it is
  // (the holder saves by its path), and a move to another file system that carries folders
  // carries this one whole. A move that refuses folders across (as a rename does) meets no
  // other file system; the other conditions concern a file at a target name.
  row.conditions = {Condition::HeldTarget};
  if (across != AcrossFileSystems::Refused) row.conditions.push_back(Condition::AnotherFileSystem);
  // The held file lies in a subfolder, where a layer carries one.
  const std::string held = across == AcrossFileSystems::FilesOnly ? "job.tesk" : "站/job.tesk";
  row.prepare = [held](const std::string& folder, Condition condition) {
    Scene scene;
    scene.outputFolder = folder + "/out";
    // Renamed in its own folder, or moved from elsewhere onto the other file system.
    const std::string source =
        condition == Condition::AnotherFileSystem ? folder + "/src/测量" : scene.outputFolder + "/测量";
    const std::string target = scene.outputFolder + "/测量2";
    const std::string bytes = newBytes();
    write(source + "/" + held, bytes);
    write(source + "/free.tesk", "free");
    if (condition == Condition::HeldTarget) scene.blockedTarget = source + "/" + held;
    // The folder's other file arrives with it.
    scene.byproducts = {"free.tesk"};
    scene.outputs.push_back({"测量", [bytes, source, target, held](const std::string& at) {
                               return at == target + "/" + held && bytesOf(at) == bytes &&
                                      bytesOf(target + "/free.tesk") == "free" &&
                                      !stdfs::exists(stdfs::symlink_status(source));
                             }});
    scene.command = {source, target};
    return scene;
  };
  row.run = [move, held](const std::string&, const Scene& scene) {
    Answer answer;
    answer.success = move(scene.command[0], scene.command[1]);
    if (answer.success) answer.reported["测量"] = scene.command[1] + "/" + held;
    return answer;
  };
  return row;
}

}  // namespace outputsofonerun
