#pragma once
// The job list: one line per convertible job of a job database folder, seven quoted
// fields each (name, creation date, creator, description, geoid file, RGCS file, database
// name). A field is a double quote, the text with every inner double quote doubled, a
// double quote and a semicolon; line breaks inside a text become spaces.

#include <string>
#include <vector>

namespace lomra {

// Path texts; answers 0, 1, 3, 7, 9 or 16. Where the list could not be written, or a folder is
// missing (7, 9), failure (when given) receives why, naming the file or folder(s).
int LomraWriteJobList(const std::string& jobDatabaseFolder, const std::string& jobListFile,
                      std::string* failure = nullptr);
// The first of the job database folder and the job list's folder that is not found (path
// texts), or "" where both are: the job list's folders, checked before any work.
std::string LomraMissingFolder(const std::string& jobDatabaseFolder, const std::string& jobListFile);

// The job list of a job database folder (a native path): its text, with result 0; 16 when the
// folder holds no database (an empty list); 1 after a failure while visiting (no text). The
// file names of the jobs' geoid and RGCS models, as the list names them, come with it: the
// files a batch over the list reads.
struct LomraJobListText {
  int result = 0;
  std::string text;
  std::vector<std::string> geoidFiles;
  std::vector<std::string> rgcsFiles;
};
LomraJobListText LomraJobListOf(const std::string& folder);
// folder: a native path. 0 with the file names of the first coordinate system's models
// (empty without one), or 5.
int LomraReadJobModelFiles(const std::string& folder, const std::string& databaseName, std::string& geoidFile,
                           std::string& rgcsFile);

std::string LomraJobListField(const std::string& text);
// The fields of a job list line, each without its quotes and with doubled quotes made
// single; a line that is not in this form gives what could be read (fields may be empty).
std::vector<std::string> LomraJobListFields(const std::string& line);

}  // namespace lomra
