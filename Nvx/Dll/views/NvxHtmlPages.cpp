#include "Nvx/Dll/views/NvxHtmlPages.h"

#include "platform/fs/FileFromText.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/DriveMap.h"
#include "platform/fs/RunPlan.h"
#include "platform/fs/Tree.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/NameSeparators.h"
#include "platform/text/ShownName.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr const char* kEmptyNoColour = "<HTML></HTML>";
constexpr const char* kEmpty = "<HTML><BODY ##BGCOLOR##></BODY></HTML>";
constexpr const char* kTopLeft = "<HTML><BODY ##BGCOLOR##><P><IMG SRC=\"##FILENAME##\" ></P></BODY></HTML>";
constexpr const char* kCentred =
    "<HTML><BODY ##BGCOLOR##><TABLE border=\"0\" width=\"100%\" height=\"100%\"><TR><TD width=\"100%\" "
    "valign=\"middle\" align=\"center\"><img border=\"0\"SRC=\"##FILENAME##\" ></TD></TR></TABLE></BODY></HTML>";
constexpr const char* kColourPrefix = "BGCOLOR=\"#";
// File names of the cache: at most NAME_MAX bytes.
constexpr std::size_t kMaxName = 255;

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

std::string colourAttribute(const DWORD* pColor) {
  return pColor ? std::string(kColourPrefix) + NvxHtmlColor(*pColor) + "\"" : std::string();
}

// The text of an attribute value: the markup characters as entities.
std::string escapeAttribute(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string hash64(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(hash));
  return buffer;
}

// How a page's messages name a file: by its drive path (the cache lies below C:).
std::string shownPath(const std::string& native) {
  const std::string drive = platform::fs::nativeToDrive(native);
  return drive.empty() ? platform::text::shownName(native) : drive;
}

// The pages of this program are the outputs of one run, in a folder of its own, so that no
// other program's page takes a page's place: a page's name is claimed for the
// picture, centring and colour it shows, so two pictures whose names the page name's safe
// form joins ("C:\Pic\a.bmp" and "C:\Pic_a.bmp") get pages of their own, the second the
// name's next free form; the same picture again gets its own page again. A picture the
// page shows is one it must never replace (a link or hard link at the page's name): the
// cache is the program's own, so what stands at a page's name there (a stale link, a FIFO,
// a held file) is passed over to the next free form, and the picture is shown all the same.
platform::fs::RunPlan& pages() {
  static platform::fs::RunPlan plan(platform::fs::OutputKind::IntoFolder);
  static const bool shownAsDrivePaths = (plan.showPathsAs(shownPath), true);
  (void)shownAsDrivePaths;
  return plan;
}

// The folder of every program's page folders.
std::string htmlCacheRoot() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  std::string base = cache && *cache == '/' ? cache : "";
  if (base.empty()) {
    const char* home = std::getenv("HOME");
    base = std::string(home && *home ? home : "/tmp") + "/.cache";
  }
  return base + "/Terrak/Nvx220";
}

// The page folders of programs that ended (a folder named by a process id no process has)
// go: what a program showed is of no use after it.
void removeEndedProgramsPages(const std::string& root) {
  std::error_code error;
  for (std::filesystem::directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().native();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos || name.size() > 9) continue;
    const pid_t owner = static_cast<pid_t>(std::stol(name));
    if (owner != ::getpid() && ::kill(owner, 0) != 0 && errno == ESRCH) platform::fs::removeRecursive(it->path().native());
  }
}

std::string ownerOf(const std::string& strFile, BOOL bCenter, const DWORD* pColor) {
  std::string owner = strFile.empty() ? std::string("the empty page") : "the page of " + strFile;
  if (bCenter) owner += ", centred";
  if (pColor) owner += ", colour " + NvxHtmlColor(*pColor);
  return owner;
}

std::string writePage(const std::string& name, const std::string& owner, const std::string& picture,
                      const std::string& text) {
  const std::string folder = NvxHtmlCacheFolder();
  static std::string cleaned;
  if (const std::string root = htmlCacheRoot(); cleaned != root) {
    removeEndedProgramsPages(root);
    cleaned = root;
  }
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  platform::fs::RunPlan& plan = pages();
  if (!picture.empty()) {
    const std::string native = platform::fs::pathOfText(picture).native();
    if (!native.empty()) plan.reads(native, picture);
  }
  platform::fs::Result saved = platform::fs::Result::success();
  std::string path;
  if (error) {
    saved = platform::fs::Result::failure("cannot make " + shownPath(folder) + ": " + error.message());
  } else {
    const platform::fs::RunPlan::Claim claim =
        plan.claim(folder + "/" + name, owner, platform::fs::TakenName::NextFreeFormPastTheDisk);
    saved = claim.granted() ? plan.stage(claim, text) : platform::fs::Result::failure(claim.note, claim.code);
    if (saved) saved = plan.commit();
    path = claim.path;
  }
  if (!saved) {
    platform::prompt::show(saved.error, {}, platform::prompt::Icon::Error);
    return {};
  }
  return path;
}

}  // namespace

std::string NvxHtmlColor(COLORREF color) {
  char buffer[7];
  std::snprintf(buffer, sizeof buffer, "%02x%02x%02x", static_cast<unsigned>(color & 0xFF),
                static_cast<unsigned>((color >> 8) & 0xFF), static_cast<unsigned>((color >> 16) & 0xFF));
  return buffer;
}

std::string NvxHtmlStringEmpty(const DWORD* pColor) {
  if (!pColor) return kEmptyNoColour;
  std::string page = kEmpty;
  replaceAll(page, "##BGCOLOR##", colourAttribute(pColor));
  return page;
}

std::string NvxHtmlString(const std::string& strFile, BOOL bCenter, const DWORD* pColor) {
  std::string page = bCenter ? kCentred : kTopLeft;
  replaceAll(page, "##FILENAME##", escapeAttribute(strFile));
  replaceAll(page, "##BGCOLOR##", colourAttribute(pColor));
  return page;
}

std::string NvxHtmlPageName(const std::string& strFile, BOOL bCenter, const DWORD* pColor) {
  std::string name = strFile;
  if (name.empty()) {
    name = "CNvxHtmlView_Empty";
  } else {
    name = platform::text::withSlashSeparators(name);
    for (char& c : name)
      if (c == '/' || c == ':') c = '_';
    if (bCenter) name += "_Center";
  }
  name += (pColor ? NvxHtmlColor(*pColor) : std::string()) + ".htm";
  if (name.size() <= kMaxName) return name;
  // The end names the picture best; the hash of the whole name keeps pages apart. The cut
  // keeps whole UTF-8 characters.
  const std::string prefix = hash64(name) + "_";
  std::size_t start = name.size() - (kMaxName - prefix.size());
  while (start < name.size() && (static_cast<unsigned char>(name[start]) & 0xC0) == 0x80) ++start;
  return prefix + name.substr(start);
}

std::string NvxHtmlCacheFolder() { return htmlCacheRoot() + "/" + std::to_string(::getpid()); }

std::string NvxCreateHtmlFile(const std::string& strFile, BOOL bCenter, const DWORD* pColor) {
  return writePage(NvxHtmlPageName(strFile, bCenter, pColor), ownerOf(strFile, bCenter, pColor), strFile,
                   NvxHtmlString(strFile, bCenter, pColor));
}

std::string NvxCreateHtmlFileEmpty(const DWORD* pColor) {
  return writePage(NvxHtmlPageName({}, FALSE, pColor), ownerOf({}, FALSE, pColor), {}, NvxHtmlStringEmpty(pColor));
}
