#pragma once
// The picture fixtures of testdata/nvx (made by its make-pictures.py) as bytes.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace nvxtest {

inline const std::string kPictures = std::string(TERRAK_TESTDATA_DIR) + "/nvx/";

inline std::vector<std::uint8_t> PictureBytes(const std::string& name) {
  std::ifstream in(kPictures + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace nvxtest
