/*
 * Fills the combo from the drive map and finds drives again by the start of the item text, so the
 * leading letter and colon are what ties an item to its drive. FillDrives lists and selects,
 * SelectDrive moves the selection, and IsDriveReady looks the letter up in the map afresh and
 * tries to read the drive's folder.
 */
#include "software-upload/application/wizard/sheet/DriveComboBox.h"

#include "platform/fs/DriveMap.h"
#include "platform/prompt/Prompt.h"

#include <filesystem>
#include <system_error>

namespace fenlo {

namespace {

using platform::prompt::Buttons;
using platform::prompt::Icon;

// The label is the last component of the mount folder, so a removable drive at /media/STICK gets
// "STICK".
std::string labelOf(const platform::fs::Drive& drive) {
  if (!drive.removable) return std::string();
  return std::filesystem::path(drive.folder).filename().string();
}

// Whether the folder can be searched and holds at least one entry (an empty root fails
// the search for "*.*" as a drive without medium does).
bool holdsAnEntry(const std::string& folder) {
  std::error_code error;
  const std::filesystem::directory_iterator it(folder, error);
  return !error && it != std::filesystem::directory_iterator();
}

}  // namespace

CDriveComboBox::CDriveComboBox(QWidget* parent) : QComboBox(parent) {}

// The items are added before currentFolder is checked, so with an empty one the result is false
// but the drives are listed. If no item has the folder's letter, the selection is left as adding
// the items set it.
bool CDriveComboBox::FillDrives(const std::string& currentFolder) {
  clear();
  const std::vector<platform::fs::Drive> drives = platform::fs::drives();
  if (drives.empty()) {
    platform::prompt::show("No drive is mapped.", "GetLastError - GetLogicalDrives failed", Icon::Error);
    return false;
  }
  for (const platform::fs::Drive& drive : drives) {
    addItem(QString(QChar(drive.letter)) + QStringLiteral(": ") + QString::fromStdString(labelOf(drive)));
  }
  if (currentFolder.empty()) {
    platform::prompt::show("The current folder cannot be read.", "GetLastError - GetCurrentDirectory failed",
                           Icon::Error);
    return false;
  }
  for (int i = 0; i < count(); ++i) {
    if (!itemText(i).isEmpty() && itemText(i).front() == QChar(currentFolder.front())) {
      setCurrentIndex(i);
      break;
    }
  }
  return true;
}

bool CDriveComboBox::IsDriveReady(int index) const {
  const QString text = itemText(index);
  const char letter = text.isEmpty() ? '\0' : static_cast<char>(text.front().toLatin1());
  const auto drive = platform::fs::drive(letter);
  if (drive && holdsAnEntry(drive->folder)) return true;
  platform::prompt::show(std::string("Drive ") + letter + ": is not ready.", "Error", Icon::Warning);
  return false;
}

void CDriveComboBox::SelectDrive(char letter) {
  const QString start = QString(QChar(letter)) + QLatin1Char(':');
  for (int i = 0; i < count(); ++i) {
    if (itemText(i).startsWith(start)) {
      setCurrentIndex(i);
      return;
    }
  }
}

}  // namespace fenlo
