// Encrypted text values of REG: AES-256-GCM under a key of this machine's registry, kept in
// a file of mode 0600 beside the hives and made on first use. Each value carries its own
// random nonce, and the key path and value name are authenticated with it, so a value
// neither reads back under another name nor survives a change of a single bit.
//
// Stored form (binary value): "TKC1", 12 bytes nonce, the cipher text, 16 bytes tag.

#include "Components/Basics/REG.h"

#include "Components/Basics/EventLog.h"
#include "platform/fs/AtomicSave.h"
#include "platform/registry/Registry.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace REG {

namespace {

constexpr char kMagic[4] = {'T', 'K', 'C', '1'};
constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kNonceBytes = 12;
constexpr std::size_t kTagBytes = 16;
constexpr std::size_t kMaxText = 255;
constexpr const char* kKeyFileName = "Crypt.key";

using Key = std::array<unsigned char, kKeyBytes>;

struct ContextDeleter {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

void report(const std::string& text) { CEventLog("RegKeyHelper", text.c_str(), 1, 1); }

// Reads the key when the file is ours: a regular file of this user, mode 0600, 32 bytes.
std::optional<Key> readKeyFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  Key key{};
  struct stat info {};
  const bool ours = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
                    (info.st_mode & 0777) == 0600 && info.st_size == static_cast<off_t>(kKeyBytes);
  const bool read = ours && ::read(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
  ::close(fd);
  if (!read) {
    report("REG: the key file " + path + " is not a 32-byte file of mode 0600 owned by this user");
    return std::nullopt;
  }
  return key;
}

// Writes a new key whole beside its name and puts it there only where no key stands, so a
// process that finds the file always finds it whole; when another process made it first,
// its key counts.
std::optional<Key> makeKeyFile(const std::string& folder, const std::string& path) {
  Key key{};
  if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) return std::nullopt;
  ::mkdir(folder.c_str(), 0700);
  platform::fs::AtomicFile file(
      path, platform::fs::intoFolder(platform::fs::readsNothing(), platform::fs::ExistingTarget::Keep));
  file.setMode(0600);
  if (file.write(std::string_view(reinterpret_cast<const char*>(key.data()), key.size())) && file.commit()) return key;
  return readKeyFile(path);
}

std::optional<Key> registryKey() {
  const std::string folder = platform::registry::registryFolder();
  const std::string path = folder + "/" + kKeyFileName;
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0) return readKeyFile(path);
  return makeKeyFile(folder, path);
}

std::string associatedData(const char* key, const char* name) {
  return std::string(key ? key : "") + '\0' + (name ? name : "");
}

bool seal(const Key& key, const std::string& aad, const std::string& text, std::vector<unsigned char>& out) {
  out.assign(kMagic, kMagic + sizeof kMagic);
  unsigned char nonce[kNonceBytes];
  if (RAND_bytes(nonce, sizeof nonce) != 1) return false;
  out.insert(out.end(), nonce, nonce + sizeof nonce);
  std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter> ctx(EVP_CIPHER_CTX_new());
  int length = 0;
  std::vector<unsigned char> cipher(text.size() + 16);
  unsigned char tag[kTagBytes];
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) != 1 ||
      EVP_EncryptUpdate(ctx.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(aad.data()),
                        static_cast<int>(aad.size())) != 1 ||
      EVP_EncryptUpdate(ctx.get(), cipher.data(), &length, reinterpret_cast<const unsigned char*>(text.data()),
                        static_cast<int>(text.size())) != 1)
    return false;
  int final = 0;
  if (EVP_EncryptFinal_ex(ctx.get(), cipher.data() + length, &final) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, tag) != 1)
    return false;
  out.insert(out.end(), cipher.begin(), cipher.begin() + length + final);
  out.insert(out.end(), tag, tag + sizeof tag);
  return true;
}

std::optional<std::string> unseal(const Key& key, const std::string& aad, const std::vector<unsigned char>& stored) {
  const std::size_t overhead = sizeof kMagic + kNonceBytes + kTagBytes;
  if (stored.size() < overhead || stored.size() - overhead > kMaxText ||
      std::memcmp(stored.data(), kMagic, sizeof kMagic) != 0)
    return std::nullopt;
  const unsigned char* nonce = stored.data() + sizeof kMagic;
  const unsigned char* cipher = nonce + kNonceBytes;
  const int cipherLength = static_cast<int>(stored.size() - overhead);
  unsigned char tag[kTagBytes];
  std::memcpy(tag, cipher + cipherLength, kTagBytes);
  std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter> ctx(EVP_CIPHER_CTX_new());
  std::vector<unsigned char> plain(static_cast<std::size_t>(cipherLength) + 16);
  int length = 0;
  int final = 0;
  if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) != 1 ||
      EVP_DecryptUpdate(ctx.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(aad.data()),
                        static_cast<int>(aad.size())) != 1 ||
      EVP_DecryptUpdate(ctx.get(), plain.data(), &length, cipher, cipherLength) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, tag) != 1 ||
      EVP_DecryptFinal_ex(ctx.get(), plain.data() + length, &final) != 1)
    return std::nullopt;
  return std::string(reinterpret_cast<const char*>(plain.data()), static_cast<std::size_t>(length + final));
}

}  // namespace

int WriteCrypt(const char* key, const char* name, const char* text) {
  if (!key || !text || std::strlen(text) > kMaxText) return 0;
  const auto secret = registryKey();
  std::vector<unsigned char> sealed;
  if (!secret || !seal(*secret, associatedData(key, name), text, sealed)) {
    report(std::string("REG::WriteCrypt (") + key + ") failed: no key or cipher");
    return 0;
  }
  return Write(key, name, sealed.data(), static_cast<unsigned long>(sealed.size())) ? 1 : 0;
}

int GetCrypt(const char* key, const char* name, char* text) {
  if (!key || !text) return 0;
  const auto stored = platform::registry::readBinary(platform::registry::Hive::LocalMachine, key, name ? name : "");
  if (!stored) return 0;
  const auto secret = registryKey();
  if (!secret) return 0;
  const auto plain = unseal(*secret, associatedData(key, name), *stored);
  if (!plain) {
    report(std::string("REG::GetCrypt (") + key + ") failed: the value is damaged or not ours");
    return 0;
  }
  std::memcpy(text, plain->data(), plain->size());
  return 1;
}

}  // namespace REG
