#pragma once
// A single-instance program started twice: the first is started and given up to 20 s to be
// ready (firstIsReady, polled with the event loop running); the second must then end by
// itself with exit code 0 while the first keeps running. The first is killed at the end.

#include <gtest/gtest.h>

#include <QProcess>
#include <QTest>
#include <functional>

namespace testsupport {

inline void expectASecondStartToEndBesideTheFirst(const QString& program, const std::function<bool()>& firstIsReady) {
  QProcess first;
  first.start(program, {});
  ASSERT_TRUE(first.waitForStarted());
  bool ready = false;
  for (int i = 0; i < 400 && !ready; ++i) {
    QTest::qWait(50);
    ready = firstIsReady();
  }
  ASSERT_TRUE(ready) << first.readAllStandardError().toStdString();
  QProcess second;
  second.start(program, {});
  ASSERT_TRUE(second.waitForFinished(20000)) << "the second start ends by itself";
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(first.state(), QProcess::Running) << "the first keeps running";
  first.kill();
  first.waitForFinished();
}

}  // namespace testsupport
