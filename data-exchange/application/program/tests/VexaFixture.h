#pragma once
// A suite folder with Global/ulm.ini in a temporary registry, C: on a temporary folder, a
// scripted prompt, and serial ports registered in the registry: a pseudo-terminal, or the
// instrument simulator's, under a COM name. Views are hosted as the main frame hosts them.

#include "data-exchange/application/program/VexaView.h"
#include "data-exchange/application/startup/PortList.h"
#include "platform/fs/DriveMap.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/registry/Registry.h"
#include "platform/serial/PortMap.h"
#include "platform/ui/Document.h"
#include "settings/tests/UlmIniFixture.h"

#include <QApplication>
#include <QSplitter>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <memory>
#include <optional>

// A view whose instrument state window only counts its calls.
template <class Base>
class QuietStateWindow : public Base {
 public:
  using Base::Base;
  int stateWindows = 0;

 protected:
  int RunStateWindow(bool) override {
    ++stateWindows;
    return 0;
  }
};

class VexaTest : public UlmIniTest {
 protected:
  VexaTest() : cFolder_(suite_.path() + "/c"), splitter_(std::make_unique<QSplitter>()) {
    std::filesystem::create_directories(cFolder_);
    c_.emplace('C', cFolder_);
    platform::prompt::setPort(&prompt_);
  }
  ~VexaTest() override {
    splitter_.reset();
    platform::prompt::setPort(nullptr);
    EnumerateComPorts(nullptr, true);
  }

  // ulm.ini with port slot 1 named port and given instrument (empty: none).
  void assign(const std::string& port, const std::string& instrument) {
    writeIni("[CURRENTSETTINGS_OstraB/D]\r\nBaudrate=38400\r\nParity=1\r\nDatabits=8\r\nEndmark=CRLF\r\nStopbits=1\r\n"
             "[COM]\r\nPortname1=" + port + "\r\nCOM1=" + instrument + "\r\n");
  }
  void registerPort(const std::string& device, const std::string& port) {
    ASSERT_TRUE(platform::registry::writeString(platform::registry::Hive::LocalMachine,
                                                platform::serial::kSerialCommKey, device, port));
    EnumerateComPorts(nullptr, true);
  }
  template <class View>
  View& addView(int flags) {
    auto* view = new View(flags);
    splitter_->addWidget(view);
    document_.AddView(view);
    view->OnInitialUpdate();
    return *view;
  }
  static QTreeWidgetItem* root(CDriveViewEx& view, const QString& text) {
    for (int i = 0; i < view.Tree()->topLevelItemCount(); ++i)
      if (view.Tree()->topLevelItem(i)->text(0) == text) return view.Tree()->topLevelItem(i);
    return nullptr;
  }
  static QStringList texts(QTreeWidgetItem* node) {
    QStringList list;
    for (int i = 0; node != nullptr && i < node->childCount(); ++i) list << node->child(i)->text(0);
    return list;
  }
  template <class Done>
  static bool pumpUntil(Done done, int ms = 20000) {
    for (int i = 0; i < ms / 10 && !done(); ++i) QTest::qWait(10);
    return done();
  }

  std::string cFolder_;
  std::optional<platform::fs::ScopedDrive> c_;
  platform::prompt::ScriptedPrompt prompt_;
  platform::ui::Document document_;
  std::unique_ptr<QSplitter> splitter_;
};
