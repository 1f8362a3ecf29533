#pragma once
// CUploadComponent: one line a user can pick in the install wizard's lists or the transfer
// dialog's package list: one piece of instrument software made of one or more upload files,
// with a description and a version. Scans build one per usable file, fold files of the same
// piece into one component (IsSameComponent, MergeInto) and drop the invalid ones.
// Texts are GBK bytes.

#include <string>

namespace upload {

class CUploadComponent {
 public:
  CUploadComponent() = default;
  virtual ~CUploadComponent() = default;

  // Empties the texts, versions and validity; the kind stays.
  void Reset();
  // Fills the component; it is valid when file and description are not empty and the kind
  // is 0, 12 or 13 or both versions lie in 0..100.
  void Assign(int kind, std::string file, std::string description, int major, int minor, std::string text);
  // Assign, then the build version (also when the assignment stopped early).
  void AssignWithBuild(int kind, std::string file, std::string description, int major, int minor, int build,
                       std::string text);
  // Whether this component (a candidate a scan just built) is the same piece of software as
  // other (one already listed). Not symmetric.
  bool IsSameComponent(const CUploadComponent& other) const;
  // Folds this candidate into other, the listed component.
  void MergeInto(CUploadComponent& other) const;

  int kind = 0;
  std::string fileList;     // file names joined by ">" (a sensor package's by ",")
  std::string description;
  int minorVersion = 0;
  int majorVersion = 0;
  int buildVersion = 0;
  std::string text;
  std::string displayLine;  // written by the list that shows the component
  bool valid = false;
};

}  // namespace upload
