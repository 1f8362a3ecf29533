/*
 * Looks a library return code up in a fixed table and joins its two texts into the message for the
 * user, falling back to a generic pair that carries the number.
 */
#include "software-upload/engine/ReturnCodeTexts.h"

#include "software-upload/engine/UploadTexts.h"

#include <array>

namespace upload {

namespace {

constexpr unsigned kReturnCodePrefix = 61232;

struct KnownCode {
  int code;
  const char* text;
  const char* description;
};

constexpr const char* kPending = "LDR_PENDING";
constexpr const char* kPendingText = "上载已在进行中";
constexpr const char* kNotOpen = "端口没打开";
constexpr const char* kNotOpenText =
    "\nThe requested COM-port has not been opened\nThis may be caused by an application error";

// Keep the count equal to the rows: a smaller one does not compile, and a larger one adds rows
// with code 0 and null texts, so that looking up 0 would build a string from a null pointer.
constexpr std::array<KnownCode, 17> kKnownCodes = {{
    {16, "RC_LOW_POWER", "电池电量太低。\n请使用电量至少\n为3/4电量的电池。"},
    {2048, kPending, kPendingText},
    {2049, "LDR_PRGM_OCC", "已达到最大允许的应用软件数!\n请先删除目前不必要的应用软件后再上载。"},
    {2052, "LDR_ALREADY_EXIST", "仪器中已存在要上载的文件！"},
    {2054, "LDR_SIZE_ERROR", "传输的字节数错！"},
    {2055, "LDR_MEM_ERROR", "内存不足!\n请先删除不必要的软件\n并确认一下内存。"},
    {2056, "LDR_PRGM_NOT_EXIST", "您在上载应用软件之前\n上载文本文件！"},
    {2060, "LDR_FUNC_OCC", "达到最大的功能数！"},
    {2061, "LDR_RUN_ERROR", "不能上载应用软件！"},
    {2063, "LDR_OBJ_TYPE_ERROR", "上载的文件格式未知！"},
    {2067, "", "软件版本与\nOstra系统版本不符合。"},
    {2568, kPending, kPendingText},
    {3081, "Unknown RPS, procedure ID invalid",
     "Function called is not implemented on your sensor.\nYou may have tried to upload a file "
     "created for a different instrument-class"},
    {3103, "端口不可用", "\n检查端口设置及关闭所有与端口有关的软件"},
    {3104, kNotOpen, kNotOpenText},
    {3105, "不能找到Ostra", "\n检查一下是否选择了正确的Ostra仪器\n及与计算的连接是否正确。"},
    {3109, kNotOpen, kNotOpenText},
}};

}  // namespace

ReturnCodeText returnCodeText(int code) {
  // The first match wins, so a second row for the same code would never be reached.
  for (const KnownCode& known : kKnownCodes) {
    if (known.code == code) return {known.text, known.description};
  }
  // A code of 4000 reads "Unhandled Linkor error - 4000"; 0 has no row either and ends here too.
  return {"Unhandled Linkor error - " + std::to_string(code),
          "An unhandled error occurred during communication.\nIf this error continues, please "
          "refer to your Linkor manual."};
}

std::string returnCodeMessage(int code) {
  const ReturnCodeText text = returnCodeText(code);
  // For 2067 the code text is empty and the line break follows the prefix directly.
  return textUtf8(kReturnCodePrefix) + text.code + "\n" + text.description;
}

}  // namespace upload
