/*
 * Converts bytes to Base64 and back and escapes single bytes as hexadecimal. Encoder and decoder
 * share one alphabet: the encoder indexes it, the decoder uses the inverse table built from it at
 * compile time, so both change together. The file overload reads everything into memory, then
 * calls the buffer overload.
 */
#include "Nvx/Dll/NvxBase64.h"

#include "Nvx/Dll/NvxPaths.h"

#include <array>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The value of an alphabet character, -1 for any other byte.
constexpr std::array<signed char, 256> decodingTable() {
  std::array<signed char, 256> table{};
  // Zero is the value of 'A', so bytes outside the alphabet need a mark of their own.
  for (auto& entry : table) entry = -1;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
  return table;
}

constexpr std::array<signed char, 256> kDecoding = decodingTable();

}  // namespace

unsigned long NvxDecodeBase64(unsigned char* text) {
  if (!text) return 0;
  // Writing over the input works because four characters give at most three bytes, so out never
  // overtakes in.
  unsigned char* out = text;
  int position = 0;
  unsigned previous = 0;
  for (const unsigned char* in = text; *in && *in != '='; ++in) {
    const int value = kDecoding[*in];
    if (value < 0) continue;
    const auto x = static_cast<unsigned>(value);
    switch (position) {
      // "TWFu" has the values 19, 22, 5, 46: 19 << 2 | 1 is 77 ('M'), then 22 << 4 | 1 is cut to
      // 97 ('a') and 5 << 6 | 46 to 110 ('n').
      case 1: *out++ = static_cast<unsigned char>((previous << 2) | ((x >> 4) & 3)); break;
      case 2: *out++ = static_cast<unsigned char>((previous << 4) | ((x >> 2) & 15)); break;
      case 3: *out++ = static_cast<unsigned char>((previous << 6) | x); break;
      default: break;
    }
    position = (position + 1) % 4;
    previous = x;
  }
  *out = 0;
  return static_cast<unsigned long>(out - text);
}

CString NvxEncodeBase64(unsigned char* data, unsigned long count, unsigned int lineLength) {
  CString text;
  if (!data) return text;
  // Every started group of three takes four characters: 4 bytes give 6 / 3 * 4 = 8.
  const unsigned long characters = (count + 2) / 3 * 4;
  text.reserve(characters + (lineLength ? characters / lineLength * 2 : 0));
  unsigned long written = 0;
  auto put = [&](unsigned value) {
    text += kAlphabet[value & 63];
    // A full last line gets its CR LF too: 57 bytes at length 76 end in one.
    if (lineLength && ++written % lineLength == 0) text += "\r\n";
  };
  unsigned long i = 0;
  for (; i + 3 <= count; i += 3) {
    const unsigned group = (unsigned{data[i]} << 16) | (unsigned{data[i + 1]} << 8) | data[i + 2];
    put(group >> 18);
    put(group >> 12);
    put(group >> 6);
    put(group);
  }
  if (count - i == 1) {
    const unsigned group = unsigned{data[i]} << 16;
    put(group >> 18);
    put(group >> 12);
    text += "==";
  } else if (count - i == 2) {
    const unsigned group = (unsigned{data[i]} << 16) | (unsigned{data[i + 1]} << 8);
    put(group >> 18);
    put(group >> 12);
    put(group >> 6);
    text += '=';
  }
  return text;
}

CString NvxEncodeBase64(CString& path) {
  std::string bytes;
  if (!NvxReadWholeFile(path, bytes, 0xFFFFFFFFull)) return {};
  return NvxEncodeBase64(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()), 76);
}

CString NvxEncodeIso8859(CString const& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  CString escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // The comparison needs the unsigned value, since char may be signed. '=' becomes "=3D", so it
    // cannot be mistaken for the start of an escape.
    if (byte > 0x99 || byte == '=') {
      escaped += '=';
      escaped += kHex[byte >> 4];
      escaped += kHex[byte & 15];
    } else {
      escaped += c;
    }
  }
  return escaped;
}
