/*
 * Checks a comment object that keeps texts and file paths in two separate lists, and a container
 * that keeps one comment pointer per target file type. Both answer with HRESULT codes: S_FALSE
 * means the call was accepted but there was nothing to add or hand back, while bad indexes, bad
 * types and null outputs give error codes. Copies behave differently: a comment copies its lists,
 * a container only its pointers.
 */
#include "Components/Brevin/rinex/RinexComment.h"
#include "Components/Brevin/rinex/RinexCommentContainer.h"

#include <gtest/gtest.h>

namespace {

TEST(RinexComment, TextsAndFilesKeepOrderAndSkipEmptyEntries) {
  CRinexComment comment;
  EXPECT_EQ(comment.AddText(""), S_FALSE);
  EXPECT_EQ(comment.AddText("first"), S_OK);
  EXPECT_EQ(comment.AddText("second"), S_OK);
  EXPECT_EQ(comment.AddFile(""), S_FALSE);
  EXPECT_EQ(comment.AddFile("/a/b.txt"), S_OK);

  std::int32_t count = 0;
  EXPECT_EQ(comment.get_Count(&count), S_OK);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(comment.get_Count(nullptr), E_POINTER);
  EXPECT_EQ(comment.get_FileCount(&count), S_OK);
  EXPECT_EQ(count, 1);

  CString text;
  EXPECT_EQ(comment.get_Text(1, text), S_OK);
  EXPECT_EQ(text, "second");
  // Indexes start at 0, so with two texts 2 is already out of range, and with one file so is 1.
  EXPECT_EQ(comment.get_Text(-1, text), E_INVALIDARG);
  EXPECT_EQ(comment.get_Text(2, text), E_INVALIDARG);
  EXPECT_EQ(comment.get_File(1, text), E_INVALIDARG);

  CRinexComment copy(comment);
  EXPECT_EQ(comment.RemoveAll(), S_OK);
  comment.get_Count(&count);
  EXPECT_EQ(count, 0);
  comment.get_FileCount(&count);
  EXPECT_EQ(count, 0);
  copy.get_Count(&count);
  EXPECT_EQ(count, 2) << "a copy keeps its own lists";
}

TEST(RinexCommentContainer, StoresOnePointerPerType) {
  CRinexCommentContainer container;
  CRinexComment first;
  CRinexComment second;
  // Starts non-null so that the nullptr checks below prove the lookup cleared it, even when it
  // failed.
  IRinexComment* found = &first;

  EXPECT_EQ(container.SetComment(static_cast<TargetFileType>(-2), &first), E_INVALIDARG);
  EXPECT_EQ(container.SetComment(static_cast<TargetFileType>(4), &first), E_INVALIDARG);
  EXPECT_EQ(container.get_CommentByType(TargetAux, nullptr), E_POINTER);
  EXPECT_EQ(container.get_CommentByType(TargetAux, &found), E_FAIL);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(container.get_CommentByType(static_cast<TargetFileType>(5), &found), E_INVALIDARG);

  // Storing null is accepted and remembered: the lookup now gives S_FALSE, where a type never set
  // gave E_FAIL.
  EXPECT_EQ(container.SetComment(TargetAux, nullptr), S_OK);
  found = &first;
  EXPECT_EQ(container.get_CommentByType(TargetAux, &found), S_FALSE);
  EXPECT_EQ(found, nullptr);

  container.SetComment(TargetCommon, &first);
  container.SetComment(TargetCommon, &second);
  EXPECT_EQ(container.get_CommentByType(TargetCommon, &found), S_OK);
  EXPECT_EQ(found, &second);

  CRinexCommentContainer copy(container);
  EXPECT_EQ(copy.get_CommentByType(TargetCommon, &found), S_OK);
  EXPECT_EQ(found, &second) << "a copied container shares the comments";
}

}  // namespace
