/*
 * Finds and changes keys and values in a flat list of full key paths; the tree exists only through
 * path prefixes. Public methods take keys relative to the root, and fullPath() turns them into the
 * full form that the private helpers expect. Additions go through ensure(), which reuses a
 * matching key or places a new one beside its relatives. Lookups scan the list from the front and
 * ignore ASCII case.
 */
#include "platform/registry/HiveContent.h"

#include "platform/text/Gbk.h"

namespace platform::registry {

std::optional<std::string> normalizeKeyPath(std::string_view key) {
  while (!key.empty() && key.front() == '\\') key.remove_prefix(1);
  while (!key.empty() && key.back() == '\\') key.remove_suffix(1);
  // The outer backslashes are gone by now, so a double one can only mean an empty part inside the
  // path. A key of backslashes alone becomes "", the root.
  if (key.find("\\\\") != std::string_view::npos) return std::nullopt;
  // The explicit length 3 keeps the NUL in the searched set; without it the literal would end
  // before the NUL.
  if (key.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) return std::nullopt;
  return std::string(key);
}

// The backslash test keeps siblings apart: "A\BCD" is not below "A\B", because a 'C' stands where
// the separator must be. The size test also demands at least one character after the separator.
bool isBelow(std::string_view path, std::string_view ancestor) {
  return path.size() > ancestor.size() + 1 && path[ancestor.size()] == '\\' &&
         text::equalsNoCase(path.substr(0, ancestor.size()), ancestor);
}

std::string HiveContent::fullPath(std::string_view key) const {
  return key.empty() ? root_ : root_ + "\\" + std::string(key);
}

std::optional<std::size_t> HiveContent::indexOf(std::string_view path) const {
  for (std::size_t i = 0; i < keys_.size(); ++i)
    if (text::equalsNoCase(keys_[i].path, path)) return i;
  return std::nullopt;
}

// A key without an entry of its own exists when some listed key lies below it. The root always
// exists, even in an empty hive.
bool HiveContent::exists(std::string_view key) const {
  if (key.empty()) return true;
  const std::string path = fullPath(key);
  for (const auto& k : keys_)
    if (text::equalsNoCase(k.path, path) || isBelow(k.path, path)) return true;
  return false;
}

std::vector<std::string> HiveContent::subKeyNames(std::string_view key) const {
  const std::string path = fullPath(key);
  std::vector<std::string> names;
  for (const auto& k : keys_) {
    if (!isBelow(k.path, path)) continue;
    std::string_view rest = std::string_view(k.path).substr(path.size() + 1);
    // Keeps only the level directly below: for key "A", a listed "A\C\D" yields "C", even if "A\C"
    // itself is not listed. Names differing only in case are returned once, in the first spelling
    // met.
    rest = rest.substr(0, rest.find('\\'));
    bool known = false;
    for (const auto& n : names) known = known || text::equalsNoCase(n, rest);
    if (!known) names.emplace_back(rest);
  }
  return names;
}

std::vector<std::string> HiveContent::valueNames(std::string_view key) const {
  std::vector<std::string> names;
  if (const auto at = indexOf(fullPath(key)))
    for (const auto& v : keys_[*at].values) names.push_back(v.name);
  return names;
}

// The pointer leads into keys_, so it must not be kept across a change to the hive.
const Value* HiveContent::find(std::string_view key, std::string_view name) const {
  const auto at = indexOf(fullPath(key));
  if (!at) return nullptr;
  for (const auto& v : keys_[*at].values)
    if (text::equalsNoCase(v.name, name)) return &v.value;
  return nullptr;
}

// New keys go after the last key of their parent's subtree, so a key and its subkeys stay
// together in the file as an export would show them.
std::size_t HiveContent::insertionPointBelow(std::string_view parentPath) const {
  std::optional<std::size_t> last;
  for (std::size_t i = 0; i < keys_.size(); ++i)
    if (text::equalsNoCase(keys_[i].path, parentPath) || isBelow(keys_[i].path, parentPath)) last = i;
  return last ? *last + 1 : keys_.size();
}

// The returned reference is good only until the next key is inserted or removed, since either may
// move the elements of keys_.
HiveKey& HiveContent::ensure(std::string_view path) {
  if (const auto at = indexOf(path)) return keys_[*at];
  const auto slash = path.rfind('\\');
  const std::string_view parent = slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
  const std::size_t at = parent.empty() ? keys_.size() : insertionPointBelow(parent);
  keys_.insert(keys_.begin() + static_cast<std::ptrdiff_t>(at), HiveKey{std::string(path), {}});
  return keys_[at];
}

void HiveContent::create(std::string_view key) {
  // Every level gets its own header, as an export lists them.
  std::size_t pos = 0;
  while (true) {
    const auto slash = key.find('\\', pos);
    // For "A\B" this ensures "A" and then "A\B" below the root. Parents come first, so
    // insertionPointBelow() finds them; at the last level slash is npos and the whole key is
    // taken.
    ensure(fullPath(key.substr(0, slash)));
    if (slash == std::string_view::npos) break;
    pos = slash + 1;
  }
}

bool HiveContent::remove(std::string_view key) {
  // The root cannot be removed.
  if (key.empty()) return false;
  const std::string path = fullPath(key);
  const auto before = keys_.size();
  std::erase_if(keys_, [&](const HiveKey& k) { return text::equalsNoCase(k.path, path) || isBelow(k.path, path); });
  return keys_.size() != before;
}

void HiveContent::set(std::string_view key, std::string_view name, const Value& value) {
  if (!key.empty()) create(key);
  HiveKey& k = ensure(fullPath(key));
  for (auto& v : k.values) {
    if (text::equalsNoCase(v.name, name)) {
      // Only the data is replaced; the value keeps its place and the spelling of its name.
      v.value = value;
      return;
    }
  }
  k.values.push_back({std::string(name), value});
}

bool HiveContent::removeValue(std::string_view key, std::string_view name) {
  const auto at = indexOf(fullPath(key));
  if (!at) return false;
  auto& values = keys_[*at].values;
  const auto before = values.size();
  std::erase_if(values, [&](const NamedValue& v) { return text::equalsNoCase(v.name, name); });
  return values.size() != before;
}

}  // namespace platform::registry
