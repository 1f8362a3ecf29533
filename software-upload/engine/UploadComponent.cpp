/*
 * Holds the rules by which a scan's candidates become listed components. Assign fills the fields
 * step by step and sets valid last, so a component that stopped early keeps what it had received.
 * IsSameComponent then compares a candidate with a listed component under rules that depend on the
 * kind, and MergeInto adds the candidate's files to the listed one or replaces them.
 */
#include "software-upload/engine/UploadComponent.h"

#include <utility>

namespace upload {

namespace {

bool inVersionRange(int value) { return value >= 0 && value <= 100; }

}  // namespace

void CUploadComponent::Reset() {
  valid = false;
  description.clear();
  text.clear();
  fileList.clear();
  displayLine.clear();
  majorVersion = 0;
  minorVersion = 0;
  buildVersion = 0;
}

void CUploadComponent::Assign(int k, std::string file, std::string desc, int major, int minor, std::string txt) {
  kind = k;
  // The early returns leave valid as it was, so a component that is used again needs Reset first.
  if (file.empty()) return;
  fileList = std::move(file);
  minorVersion = minor;
  majorVersion = major;
  if (desc.empty()) return;
  description = std::move(desc);
  if (k == 0 || k == 13) {
    valid = true;
    return;
  }
  if (k == 12) {
    // For kind 12 the text is a copy of the description; the txt argument is ignored and the
    // versions are not checked.
    text = description;
    valid = true;
    return;
  }
  if (inVersionRange(major) && inVersionRange(minor)) {
    text = std::move(txt);
    valid = true;
  }
}

void CUploadComponent::AssignWithBuild(int k, std::string file, std::string desc, int major, int minor, int build,
                                       std::string txt) {
  Assign(k, std::move(file), std::move(desc), major, minor, std::move(txt));
  buildVersion = build;
}

bool CUploadComponent::IsSameComponent(const CUploadComponent& other) const {
  const CUploadComponent& o = other;
  // Kind 5 ignores the last digit of the minor version: 41 and 47 both give 4 and match, while 50
  // gives 5 and does not.
  if (o.kind == 5 && kind == 5) return o.majorVersion == majorVersion && o.minorVersion / 10 == minorVersion / 10;
  if (kind == 1) {
    return o.kind == 1 && o.description == description && o.minorVersion == minorVersion &&
           o.buildVersion == buildVersion && o.majorVersion == majorVersion;
  }
  if (kind == 8) return o.kind == 8 && o.description == description;
  // One direction only: a kind 12 candidate matches a listed kind 4, but a kind 4 candidate falls
  // through to the comparison of kinds and fails. The texts are not compared.
  if (kind == 12 && o.kind == 4 && o.minorVersion == minorVersion && o.majorVersion == majorVersion &&
      o.description == description) {
    return true;
  }
  // A kind 13 candidate matches nothing, not even an equal one, so it is never taken for a listed
  // component.
  if (kind == 13) return false;
  const bool sameVersionAndTexts = o.kind == kind && o.description == description && o.minorVersion == minorVersion &&
                                   o.majorVersion == majorVersion && o.text == text;
  if (kind == 3 || kind == 4 || kind == 9) return sameVersionAndTexts && o.fileList == fileList;
  return sameVersionAndTexts;
}

void CUploadComponent::MergeInto(CUploadComponent& other) const {
  // Kind 8 keeps one file list instead of collecting them; a candidate of equal version also
  // replaces it.
  if (other.kind == 8) {
    // Part by part, not on the combined version: 2.00 does not replace 1.50.
    if (other.minorVersion <= minorVersion && other.majorVersion <= majorVersion) {
      other.fileList = fileList;
      other.minorVersion = minorVersion;
      other.majorVersion = majorVersion;
    }
    return;
  }
  // The listed files stay in front: "a" merged with "b" gives "a>b". The listed component's
  // versions and texts do not change.
  other.fileList += ">" + fileList;
}

}  // namespace upload
