/*
 * Checks CServiceControlMgr by its return codes, its event-log reports and the calls it makes on a
 * service manager. Most tests use a fake manager whose services follow a scripted list of
 * statuses, with a manual clock in place of real time. The last test installs no fake, so the same
 * class runs down to a systemctl script placed first on PATH. Sink, manager and unit folder are
 * process-wide settings, which is why each is put back when its user is done.
 */
#include "Components/Basics/EventLog.h"
#include "Components/Basics/ServiceControlMgr.h"

#include "platform/process/Clock.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sys/stat.h>

namespace {

// Keeps each report as "type/id message", so that one string comparison covers all three; "1/3
// Missing ..." is type 1 with id 3.
class RecordingLog : public IEventLogSink {
 public:
  RecordingLog() { SetEventLogSink(this); }
  ~RecordingLog() override { SetEventLogSink(nullptr); }
  int Report(const std::string&, std::uint16_t type, std::uint32_t id, const std::string& message) override {
    reports.push_back(std::to_string(type) + "/" + std::to_string(id) + " " + message);
    return 1;
  }
  std::vector<std::string> reports;
};

// Services as the test sets them; a query takes the next status of a service's script
// (the last one stays).
class FakeServices : public IServiceManager {
 public:
  FakeServices() { SetServiceManager(this); }
  ~FakeServices() override { SetServiceManager(nullptr); }

  std::uint32_t Create(const ServiceDefinition& s) override {
    created.push_back(s);
    return createResult;
  }
  // A service exists exactly when it has a script.
  std::uint32_t Open(const std::string& name) override { return scripts.count(name) ? 0 : ERROR_SERVICE_DOES_NOT_EXIST; }
  std::uint32_t Start(const std::string& name) override {
    calls.push_back("start " + name);
    // Looks at the current status without using it up; only Query moves a script forward.
    return query(name).dwCurrentState == SERVICE_RUNNING ? ERROR_SERVICE_ALREADY_RUNNING : 0;
  }
  std::uint32_t Stop(const std::string& name) override {
    calls.push_back("stop " + name);
    return 0;
  }
  std::uint32_t Query(const std::string& name, SERVICE_STATUS& status) override {
    if (!scripts.count(name)) return ERROR_SERVICE_DOES_NOT_EXIST;
    status = query(name);
    // The status just handed out is removed unless it is the last. STOPPED, START_PENDING, RUNNING
    // thus answers three queries in turn and RUNNING from then on.
    if (scripts[name].size() > 1) scripts[name].erase(scripts[name].begin());
    return 0;
  }
  std::uint32_t Delete(const std::string& name) override {
    calls.push_back("delete " + name);
    return 0;
  }
  std::uint32_t Lock() override { return lockResult; }
  void Unlock() override {}
  std::uint32_t ChangeStartType(const std::string& name, std::uint32_t type) override {
    calls.push_back("type " + name + " " + std::to_string(type));
    return 0;
  }
  std::uint32_t SetFailureActions(const std::string& name, const SERVICE_FAILURE_ACTIONS&) override {
    calls.push_back("recovery " + name);
    return 0;
  }
  std::uint32_t EnableShutdownPrivilege() override {
    calls.push_back("privilege");
    return 0;
  }
  std::vector<std::string> RunningServices() override { return running; }

  // The name must have a script with at least one status, since front() needs an element.
  SERVICE_STATUS query(const std::string& name) { return scripts[name].front(); }

  std::map<std::string, std::vector<SERVICE_STATUS>> scripts;
  // Definitions are kept even when createResult makes Create fail.
  std::vector<ServiceDefinition> created;
  std::uint32_t createResult = 0;
  std::uint32_t lockResult = 0;
  // Holds the calls that change something, in order. Open, Query and Lock leave no entry, so an
  // empty list means that nothing was altered.
  std::vector<std::string> calls;
  std::vector<std::string> running;
};

class ServiceControlTest : public ::testing::Test {
 protected:
  // Declared first, so the clock outlives the scope that installs it as well as the log and the
  // fake services.
  platform::process::ManualClock clock_;
  platform::process::ScopedClock scoped_{clock_};
  RecordingLog log_;
  FakeServices services_;
};

TEST_F(ServiceControlTest, StartingARunningServiceIsQuietAndAMissingOneIsReported) {
  services_.scripts["Alpha"] = {{SERVICE_RUNNING, 0, 0}};
  // A service that already runs counts as a success: 0 comes back and nothing is logged.
  EXPECT_EQ(CServiceControlMgr("Alpha").Start(), 0);
  EXPECT_TRUE(log_.reports.empty());
  EXPECT_EQ(CServiceControlMgr("Missing").Start(), static_cast<int>(ERROR_SERVICE_DOES_NOT_EXIST));
  EXPECT_EQ(log_.reports, std::vector<std::string>{"1/3 Missing -> Start Service failed! Error : 1060"});
}

TEST_F(ServiceControlTest, StartWaitsForRunningAndAStalledServiceTimesOut) {
  // The first status lets Start send its control; the pending one makes it wait until RUNNING
  // appears.
  services_.scripts["Alpha"] = {{SERVICE_STOPPED, 0, 0}, {SERVICE_START_PENDING, 1, 2000}, {SERVICE_RUNNING, 0, 0}};
  EXPECT_EQ(CServiceControlMgr("Alpha").Start(), 0);

  // The pending status is the last, so it repeats unchanged and the service shows no progress.
  services_.scripts["Stuck"] = {{SERVICE_STOPPED, 0, 0}, {SERVICE_START_PENDING, 4, 1000}};
  const std::uint64_t before = clock_.tickMs();
  EXPECT_EQ(CServiceControlMgr("Stuck").Start(), static_cast<int>(ERROR_TIMEOUT));
  // Measured on the manual clock: the wait for a stalled service ends in less than ten seconds of
  // its time.
  EXPECT_LT(clock_.tickMs() - before, 10000u);
  // A timeout is logged as type 4, whereas the missing service above was type 1.
  EXPECT_EQ(log_.reports.back(), "4/3 Stuck -> Start Service IO-pending or timeout! Error : 1460");

  services_.scripts["Silent"] = {{SERVICE_STOPPED, 0, 0}, {SERVICE_START_PENDING, 0, 0}};
  EXPECT_EQ(CServiceControlMgr("Silent").Start(), static_cast<int>(ERROR_TIMEOUT)) << "no hint: the wait is bounded";
}

TEST_F(ServiceControlTest, StopSendsNoControlToAStoppedServiceAndRemoveDeletesAnyway) {
  services_.scripts["Alpha"] = {{SERVICE_STOPPED, 0, 0}};
  EXPECT_EQ(CServiceControlMgr("Alpha").Stop(), 0);
  EXPECT_TRUE(services_.calls.empty());
  // Stop logs its start before it finds that there is nothing to stop.
  EXPECT_EQ(log_.reports, std::vector<std::string>{"4/1 Alpha -> StopService started!"});

  log_.reports.clear();
  // Remove finds a running service, so it has to send a stop and see it through to STOPPED before
  // the delete.
  services_.scripts["Beta"] = {{SERVICE_RUNNING, 0, 0}, {SERVICE_STOP_PENDING, 1, 500}, {SERVICE_STOPPED, 0, 0}};
  EXPECT_EQ(CServiceControlMgr("Beta").Remove(), 0);
  // The order matters: the stop goes out before the delete.
  EXPECT_EQ(services_.calls, (std::vector<std::string>{"stop Beta", "delete Beta"}));
  EXPECT_EQ(log_.reports.back(), "4/1 Beta -> Removed Service successfully!");
}

TEST_F(ServiceControlTest, InstallWithoutPasswordRunsAsTheSystemAccount) {
  CServiceControlMgr service("Alpha");
  EXPECT_EQ(service.Install("Alpha server", 0x10, SERVICE_AUTO_START, 1, "/opt/alpha", "", "surveyor", ""), 0);
  // Checked before the second Install, which adds another definition although it fails.
  ASSERT_EQ(services_.created.size(), 1u);
  // The account "surveyor" came without a password, so it is dropped and the service is created
  // with an empty account.
  EXPECT_EQ(services_.created[0].account, "");
  services_.createResult = ERROR_SERVICE_EXISTS;
  EXPECT_EQ(service.Install("Alpha server", 0x10, SERVICE_AUTO_START, 1, "/opt/alpha", "", "", ""),
            static_cast<int>(ERROR_SERVICE_EXISTS));
  EXPECT_EQ(log_.reports.back(), "1/0 Alpha -> CreateService failed! Error : 1073");
}

TEST_F(ServiceControlTest, ConfigurationNeedsTheLockAndAnOpenService) {
  services_.scripts["Alpha"] = {{SERVICE_RUNNING, 0, 0}};
  SERVICE_FAILURE_ACTIONS reboot;
  // The list contains a reboot, for which the shutdown privilege is requested before the actions
  // are set.
  reboot.actions = {{SC_ACTION_RESTART, 1000}, {SC_ACTION_REBOOT, 0}};
  EXPECT_EQ(CServiceControlMgr("Alpha").SetRecoveryOptions(&reboot), 0);
  EXPECT_EQ(services_.calls, (std::vector<std::string>{"privilege", "recovery Alpha"}));
  EXPECT_EQ(CServiceControlMgr("Alpha").SetRecoveryOptions(nullptr), 0);
  EXPECT_EQ(CServiceControlMgr("Missing").SetStartType(SERVICE_AUTO_START), static_cast<int>(ERROR_SERVICE_DOES_NOT_EXIST));
  // Set last, because from here on every Lock of the fake fails. The lock's error code is passed
  // on to the caller unchanged.
  services_.lockResult = ERROR_SERVICE_DATABASE_LOCKED;
  EXPECT_EQ(CServiceControlMgr("Alpha").SetStartType(SERVICE_AUTO_START), static_cast<int>(ERROR_SERVICE_DATABASE_LOCKED));
}

TEST_F(ServiceControlTest, WhichOfTheFourServicesRun) {
  services_.running = {"cron", "StrivoRTKServer", "StrivoServer", "strivoclusterserver"};
  // Flags b, c and d start as the opposite of what the second call must deliver, so a call that
  // wrote nothing would be noticed.
  bool a = true, b = true, c = false, d = true;
  // One null pointer is enough to make the call leave the other three flags alone.
  CServiceControlMgr::CheckWhichServicesAreRunning(&a, &b, &c, nullptr);
  EXPECT_TRUE(a && b && !c && d) << "a null pointer leaves every flag as it was";
  // Four services are running, yet just a and c come out true; names that are not asked for, such
  // as cron, have no effect.
  CServiceControlMgr::CheckWhichServicesAreRunning(&a, &b, &c, &d);
  EXPECT_TRUE(a);
  EXPECT_FALSE(b);
  EXPECT_TRUE(c);
  EXPECT_FALSE(d);
}

// systemctl replaced by a script first on PATH that records its arguments and answers.
TEST(SystemdServices, ArgumentVectorsAndUnitFiles) {
  testsupport::TempDir dir;
  const std::string log = dir.file("calls.txt");
  // Each argument is written with a bar behind it and each call ends its line. An argument
  // containing blanks would therefore show up as one field, not several.
  dir.write("bin/systemctl",
            "#!/bin/sh\n"
            "printf '%s|' \"$@\" >> '" + log + "'\n"
            "echo >> '" + log + "'\n"
            "case \"$*\" in\n"
            "  *LoadState*) echo loaded ;;\n"
            "  *ActiveState*) echo inactive ;;\n"
            "  list-units*) printf 'StrivoServer.service loaded active running Strivo\\ncron.service loaded active running x\\n' ;;\n"
            "esac\n");
  // The script needs its execute permission to be found and run through PATH.
  ASSERT_EQ(::chmod(dir.file("bin/systemctl").c_str(), 0755), 0);
  testsupport::ScopedEnv path("PATH", dir.file("bin") + ":/usr/bin:/bin");
  ::mkdir(dir.file("units").c_str(), 0755);
  // Redirects the unit files into the temporary folder. The setting is global, so the default
  // folder is set again below.
  SetSystemdUnitFolder(dir.file("units"));
  platform::process::ManualClock clock;
  platform::process::ScopedClock scoped{clock};
  RecordingLog events;

  CServiceControlMgr service("StrivoServer");
  EXPECT_EQ(service.Install("Strivo server", 0x10, SERVICE_AUTO_START, 1, "/opt/strivo/server", "", "", ""), 0);
  const std::string unit = dir.read("units/StrivoServer.service");
  EXPECT_NE(unit.find("ExecStart=/opt/strivo/server\n"), std::string::npos) << unit;
  // An empty account leaves out the User= line altogether.
  EXPECT_EQ(unit.find("User="), std::string::npos);
  EXPECT_EQ(service.Stop(), 0) << "inactive: nothing to stop";
  bool a = false, b = true, c = true, d = true;
  CServiceControlMgr::CheckWhichServicesAreRunning(&a, &b, &c, &d);
  EXPECT_TRUE(a);
  EXPECT_FALSE(b);
  // The path-like name is turned down before systemctl is started, so the call list below has no
  // line for it.
  EXPECT_EQ(CServiceControlMgr("../evil").Start(), static_cast<int>(ERROR_SERVICE_DOES_NOT_EXIST));
  SetSystemdUnitFolder("/etc/systemd/system");

  // The exact list also proves what was not run: there is no stop, because the script reported
  // inactive, and no start. The lines from daemon-reload to enable come from Install.
  EXPECT_EQ(dir.read("calls.txt"),
            "daemon-reload|\n"
            "show|--property=LoadState|--value|StrivoServer.service|\n"
            "unmask|StrivoServer.service|\n"
            "enable|StrivoServer.service|\n"
            "show|--property=LoadState|--value|StrivoServer.service|\n"
            "show|--property=ActiveState|--value|StrivoServer.service|\n"
            "list-units|--type=service|--state=running|--no-legend|--plain|\n");
}

}  // namespace
