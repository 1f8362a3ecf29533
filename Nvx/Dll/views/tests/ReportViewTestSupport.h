#pragma once
// What the report view tests share: an item with an integer key and a text per column
// that counts how often it is asked, a view shown offscreen with three columns, and a
// listener window that writes down every report-view message it hears.

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/views/NvxReportView.h"
#include "platform/ui/Window.h"
#include "tools/testsupport/TestSupport.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

// Column 0: "n<key>", column 1: the key, column 2: "t<key>"; compares by key (column 0
// and 1) or by key modulo 3 (column 2); a key below 0 in a column answers no text.
class KeyItem : public CNvxReportViewItem {
 public:
  KeyItem(CNvxReportView* view, int key, int* asked = nullptr) : CNvxReportViewItem(view), key(key), asked(asked) {}
  BOOL OnGetItemText(UINT, UINT nRealCol, CString& text) override {
    if (asked) ++*asked;
    if (key < 0) {
      text.clear();
      return FALSE;
    }
    text = nRealCol == 0 ? "n" + std::to_string(key) : nRealCol == 1 ? std::to_string(key) : "t" + std::to_string(key);
    return TRUE;
  }
  int OnCompareItem(const CNvxReportViewItem* other, UINT nRealCol) const override {
    const int b = static_cast<const KeyItem*>(other)->key;
    return nRealCol == 2 ? Compare(key % 3, b % 3) : Compare(key, b);
  }
  int key;
  int* asked;
};

// A report view that opens its hooks' protected parts to the tests.
class TestReportView : public CNvxReportView {
 public:
  using CNvxReportView::HoldVScroll;
  using CNvxReportView::OnHeaderClick;
  std::vector<std::string> hooks;

 protected:
  void OnSelectRealItem(UINT real, UINT, BOOL on) override { hooks.push_back((on ? "select " : "deselect ") + std::to_string(real)); }
  void OnDisableRealItem(UINT real, UINT, BOOL on) override { hooks.push_back((on ? "disable " : "enable ") + std::to_string(real)); }
};

// Three columns "Name" 120, "Key" 80, "Tag" 60 in a 400 x 300 window (the library INI in
// a temporary Windows folder).
class ReportViewFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    NvxSetProfilePath("");
    ASSERT_TRUE(view.Create("report", WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr, 1));
    view.OnInitialUpdate();
  }
  void TearDown() override { NvxSetProfilePath(""); }
  void AddColumns(const std::vector<int>* hidden = nullptr) {
    const std::vector<CString> labels{"Name", "Key", "Tag"};
    const std::vector<UINT> widths{120, 80, 60};
    ASSERT_TRUE(view.AddRealCols(labels, nullptr, &widths, hidden));
  }
  void Fill(const std::vector<int>& keys, int* asked = nullptr) {
    for (int key : keys) view.AddRealItem(new KeyItem(&view, key, asked));
    view.DisplayRealItems(TRUE);
  }
  // The keys of the screen items, top to bottom.
  std::vector<int> ScreenKeys() const {
    std::vector<int> keys;
    for (UINT real : view.ScreenItems()) keys.push_back(static_cast<KeyItem*>(view.GetRealItem(real))->key);
    return keys;
  }
  CString Cell(UINT screenItem, UINT screenCol) {
    NvxListDispInfo info;
    info.mask = LVIF_TEXT;
    info.item = static_cast<int>(screenItem);
    info.subItem = static_cast<int>(screenCol);
    view.OnGetDispInfo(info);
    return info.text;
  }
  std::string IniPath() const { return registry.windowsDir() + "/Nvx220.INI"; }

  testsupport::ScopedRegistry registry;
  TestReportView view;
};

// Writes down every report-view item message as "NAME lParam" and checks wParam.
class ReportListener {
 public:
  explicit ReportListener(CNvxReportView& view) : m_view(view) {
    hwnd = platform::ui::windowHandle(&m_window);
    const std::pair<UINT*, const char*> messages[] = {
        {&WM_NVX_REPORTVIEW_ITEM_DISPLAY_BEGIN, "DISPLAY_BEGIN"}, {&WM_NVX_REPORTVIEW_ITEM_DISPLAY_END, "DISPLAY_END"},
        {&WM_NVX_REPORTVIEW_ITEM_CLEANUP, "CLEANUP"},             {&WM_NVX_REPORTVIEW_ITEM_REFRESH, "REFRESH"},
        {&WM_NVX_REPORTVIEW_ITEM_APPEND, "APPEND"},               {&WM_NVX_REPORTVIEW_ITEM_HIDE, "HIDE"},
        {&WM_NVX_REPORTVIEW_ITEM_VIEW, "VIEW"},                   {&WM_NVX_REPORTVIEW_ITEM_DELETE, "DELETE"},
        {&WM_NVX_REPORTVIEW_ITEM_SELECT, "SELECT"},               {&WM_NVX_REPORTVIEW_ITEM_DESELECT, "DESELECT"},
        {&WM_NVX_REPORTVIEW_ITEM_CHECK, "CHECK"},                 {&WM_NVX_REPORTVIEW_ITEM_UNCHECK, "UNCHECK"},
        {&WM_NVX_REPORTVIEW_ITEM_DISABLE, "DISABLE"},             {&WM_NVX_REPORTVIEW_ITEM_ENABLE, "ENABLE"},
        {&WM_NVX_REPORTVIEW_ITEM_SORT_ORDER, "SORT_ORDER"}};
    for (const auto& [message, name] : messages) {
      const std::string label = name;
      platform::ui::setMessageHandler(hwnd, *message, [this, label](WPARAM wParam, LPARAM lParam) {
        EXPECT_EQ(wParam, reinterpret_cast<WPARAM>(&m_view)) << label;
        heard.push_back(label + " " + std::to_string(lParam));
        return LRESULT{0};
      });
    }
  }
  std::vector<std::string> heard;
  HWND hwnd = nullptr;

 private:
  CNvxReportView& m_view;
  QWidget m_window;
};
