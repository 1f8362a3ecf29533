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
#include "platform/ui/PropertySheet.h"
#include "settings/tests/UlmIniFixture.h"

#include <QApplication>
#include <QSplitter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

// The two parts of the simulated instrument's job 2 as the PC receives them.
inline const char* const kJob2Fixpoints =
    "11+0000000000000021 81..00+0000000000001000\r\n11+0000000000000022 81..00+0000000000002000\r\n";
inline const char* const kJob2Measurements = "21.324+0000000000000021\r\n22.324+0000000009000000\r\n";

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
  // ulm.ini with port slot 1 named port and given instrument, which has current settings of
  // its own at baud.
  void assignWithSettings(const std::string& port, const std::string& instrument, const std::string& baud) {
    writeIni("[CURRENTSETTINGS_" + instrument + "]\r\nBaudrate=" + baud +
             "\r\nParity=1\r\nDatabits=8\r\nEndmark=CRLF\r\nStopbits=1\r\n"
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
  // The first node below node (opened on the way) whose text contains part.
  static QTreeWidgetItem* findBelow(QTreeWidgetItem* node, const QString& part) {
    for (int i = 0; node != nullptr && i < node->childCount(); ++i) {
      QTreeWidgetItem* child = node->child(i);
      if (child->text(0).contains(part)) return child;
      child->setExpanded(true);
      if (QTreeWidgetItem* found = findBelow(child, part)) return found;
    }
    return nullptr;
  }
  static std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Answers the port sheet that Port Settings shows: OK or Cancel. True when one was shown.
  static bool answerPortSheet(const std::function<void()>& open, bool ok) {
    bool shown = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* sheet = qobject_cast<platform::ui::PropertySheet*>(widget);
        if (sheet == nullptr || !sheet->isVisible() || shown) continue;
        shown = true;
        EXPECT_EQ(sheet->windowTitle(), "Communication Settings");
        EXPECT_TRUE(sheet->ApplyButton() == nullptr || !sheet->ApplyButton()->isVisible()) << "no Apply button";
        if (ok)
          sheet->OkButton()->click();
        else
          sheet->reject();
      }
    });
    user.start(20);
    open();
    return shown;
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
