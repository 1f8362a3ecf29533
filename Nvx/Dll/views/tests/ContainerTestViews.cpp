/*
 * The plain member writes its creation and first update into one process-wide list, so entries
 * stay until a test clears them; the nested one logs nothing and is set as its own container
 * window.
 */
#include "Nvx/Dll/views/tests/ContainerTestViews.h"

std::vector<std::string>& memberEvents() {
  static std::vector<std::string> events;
  return events;
}

IMPLEMENT_DYNCREATE(TestMemberView, CNvxView)

TestMemberView::TestMemberView() {
  OnCommand(kCommand, [this] { ++commandRuns; });
}

BOOL TestMemberView::Create(const char* name, DWORD style, const RECT& rect, QWidget* parent, UINT id) {
  memberEvents().push_back("create " + std::to_string(id));
  return CNvxView::Create(name, style, rect, parent, id);
}

void TestMemberView::OnInitialUpdate() {
  memberEvents().push_back("initial-update");
  CNvxView::OnInitialUpdate();
}

IMPLEMENT_DYNCREATE(TestNestedMember, CNvxNestedView)

TestNestedMember::TestNestedMember() : CNvxNestedView(nullptr) { SetContainerWnd(this); }

BOOL TestNestedMember::Create(const char* name, DWORD style, const RECT& rect, QWidget* parent, UINT id) {
  // Goes straight to CNvxView::Create, past any override in CNvxNestedView.
  return CNvxView::Create(name, style, rect, parent, id);
}
