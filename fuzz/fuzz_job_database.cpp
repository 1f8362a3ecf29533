// Job database files (SQLite) in a job database folder, listed, opened and written through
// a format file as the export tool does; the job list line reader on the same bytes.

#include "format/export/LomraJobList.h"
#include "fuzz/FuzzWorkspace.h"
#include "maker/gx/Lmr.h"
#include "maker/gx/Odm.h"
#include "maker/gx/Utl.h"
#include "platform/fs/Path.h"
#include "platform/text/Codepage.h"

#include <fstream>

namespace {

// A format file that writes every block, made once in the work folder.
std::string formatFile() {
  static const std::string path = [] {
    const std::string file = fuzz::workFolder() + "/all.frt";
    std::ofstream out(file, std::ios::binary);
    out << "@frt_orig\r\n%NAll\r\n#LM\r\n#WR\r\n&L1.0\r\n&W1.0\r\n"
           "$1112000\"PT %s %.4f %.4f\"011000002209000012209000013\r\n"
           "$1111000\"ST %s\"011000002\r\n$1110000\"MS %s\"011000002\r\n$1119000\"LN %s\"011000002\r\n";
    return file;
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const std::string& field : lomra::LomraJobListFields(std::string(fuzz::asText(data, size))))
    fuzz::require(field.size() <= size, "a field is no longer than its line");
  fuzz::writeInput("JDQ/job.jdq", data, size);
  const std::string folder = fuzz::workFolder() + "/JDQ";
  try {
    ODM::DbConnectionC connection;
    connection.SelectStorageType("Corvex_Vendb4");
    connection.Connect(folder);
    ODM::DbDatabaseInfoC info;
    if (!connection.GetFirstDatabaseInfo(info)) return 0;
    ODM::DbDatabaseC database;
    database.UseConnection(connection);
    database.Open(info.GetDatabaseName(), 1);
    ODM::DbTransformationSetExtentC systems(database, true);
    systems.SetupIterator(ODM::DbTransformationSetSortCriterionC(0, 1));
    LMR::ControllerC controller;
    ODM::DbTechnicalPointFilterListC points;
    points.Add(ODM::DbTechPointMainPointFilterC());
    controller.SetPointsFilter(points);
    const std::string output = fuzz::workFolder() + "/out.txt";
    controller.Printf(database, UTL::AsciiToUnicode(formatFile()), UTL::AsciiToUnicode(output), 2);
    database.Close();
  } catch (const ODM::DbErrorC&) {
  }
  return 0;
}
