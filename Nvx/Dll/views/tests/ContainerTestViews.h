#pragma once
// Members for the container view tests: a plain view that writes down how it is created,
// initialised and commanded, and a container view that fills what it is put in.

#include "Nvx/Dll/views/NvxNestedView.h"

#include <string>
#include <vector>

// What the members did, in order: "create <id>", "initial-update".
std::vector<std::string>& memberEvents();

// A plain member answering command kTestMemberCommand.
class TestMemberView : public CNvxView {
  DECLARE_DYNCREATE(TestMemberView)

 public:
  static constexpr UINT kCommand = 0x8200;
  int commandRuns = 0;
  TestMemberView();
  BOOL Create(const char* name, DWORD style, const RECT& rect, QWidget* parent, UINT id) override;
  void OnInitialUpdate() override;
};

class TestNestedMember : public CNvxNestedView {
  DECLARE_DYNCREATE(TestNestedMember)

 public:
  TestNestedMember();
  BOOL Create(const char* name, DWORD style, const RECT& rect, QWidget* parent, UINT id) override;
};
