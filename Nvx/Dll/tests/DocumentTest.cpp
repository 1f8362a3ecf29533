/*
 * Exercises documents and the views attached to them, then a counting smart pointer, through a
 * document subclass that records change reports and its own deletion. The view tests register a
 * view with the document and set its back pointer in two separate steps, so each half can be tried
 * alone. The pointer test follows one shared count up and down and reads the deletion counter at
 * the end of the scope.
 */
#include "Nvx/Dll/NvxDocument.h"
#include "Nvx/Dll/NvxPtrSmart.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace {

class CountingDocument : public CNvxDocument {
 public:
  explicit CountingDocument(int* deleted = nullptr) : deleted_(deleted) {}
  ~CountingDocument() override {
    // The counter is optional because the view tests keep their documents on the stack and pass
    // none.
    if (deleted_) ++*deleted_;
  }
  void OnChangedViewList() override { ++changes; }
  int changes = 0;

 private:
  int* deleted_;
};

TEST(NvxDocumentTest, RemovingAForeignViewStillClearsItsDocumentAndReportsTheChange) {
  CountingDocument document, other;
  CView foreign;
  // This sets the back pointer without AddView, so the view names a document whose list does not
  // hold it.
  foreign.SetDocument(&document);
  document.RemoveView(&foreign);
  EXPECT_EQ(nullptr, foreign.GetDocument());
  EXPECT_EQ(1, document.changes);
  CView registered;
  document.AddView(&registered);
  registered.SetDocument(&document);
  document.RemoveView(&registered);
  EXPECT_TRUE(document.Views().empty());
  EXPECT_EQ(nullptr, registered.GetDocument());
  // AddView raised no report: the two counted changes come from the two removals.
  EXPECT_EQ(2, document.changes);
  CView ofOther;
  ofOther.SetDocument(&other);
  document.RemoveView(&ofOther);
  EXPECT_EQ(&other, ofOther.GetDocument()) << "another document's view keeps its document";
}

TEST(NvxDocumentTest, ClosingWithoutViewsDoesNothingAndWithAFrameDestroysIt) {
  CountingDocument document;
  document.OnCloseDocument();
  EXPECT_EQ(0, document.changes);
  auto* frame = new QWidget;
  auto* view = new CView(frame);
  document.AddView(view);
  view->SetDocument(&document);
  // QPointer turns null when its widget is destroyed, so the check does not touch freed memory.
  QPointer<QWidget> watch(frame);
  document.OnCloseDocument();
  EXPECT_TRUE(watch.isNull()) << "the frame of the first view is destroyed";
  EXPECT_TRUE(document.Views().empty());
}

TEST(NvxDocumentTest, CompareIsIdentity) {
  CNvxDocument a, b;
  EXPECT_TRUE(a.Compare(&a));
  EXPECT_FALSE(a.Compare(&b));
  EXPECT_FALSE(a.Compare(nullptr));
  EXPECT_STREQ("CNvxDocument", a.GetRuntimeClass()->m_lpszClassName);
}

TEST(NvxPtrSmartTest, CopiesShareOneCountAndTheLastDeletes) {
  int deleted = 0;
  auto* raw = new CountingDocument(&deleted);
  {
    CNvxPtrSmart<CNvxDocument> first(raw);
    EXPECT_EQ(1, first.GetRefCount());
    CNvxPtrSmart<CNvxDocument> second = first;
    CNvxPtrSmart<CNvxDocument> third;
    EXPECT_TRUE(third.IsEmpty());
    EXPECT_TRUE(third == nullptr);
    third = second;
    EXPECT_EQ(3, first.GetRefCount());
    EXPECT_TRUE(first == static_cast<const CNvxDocument*>(raw));
    EXPECT_TRUE(first == third);
    third = third;
    EXPECT_EQ(3, first.GetRefCount()) << "self-assignment keeps the count";
    second.Reset();
    EXPECT_EQ(2, first.GetRefCount());
    // Assigning null gives up the reference just as Reset does, taking the count from 2 to 1.
    third = static_cast<CNvxDocument*>(nullptr);
    EXPECT_TRUE(third.IsEmpty());
    EXPECT_EQ(1, first.GetRefCount());
    EXPECT_EQ(0, deleted);
  }
  EXPECT_EQ(1, deleted);
  CNvxPtrSmart<CNvxDocument> a, b;
  EXPECT_TRUE(a == b) << "two empty pointers are equal";
  int replaced = 0;
  CNvxPtrSmart<CNvxDocument> c(new CountingDocument(&replaced));
  c = new CountingDocument(&replaced);
  EXPECT_EQ(1, replaced) << "assigning a pointer releases the old reference first";
  // The second object is still held after the assignment, so this Reset brings the shared counter
  // from 1 to 2.
  c.Reset();
  EXPECT_EQ(2, replaced);
}

}  // namespace
