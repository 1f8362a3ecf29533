/*
 * Joins the nesting count kept in the database task with one aborted flag shared by all scopes. A
 * scope opened at count 0 begins the kit transaction and clears the flag; the scope that brings
 * the count back to 0 ends it, unless the flag is set by then. KitErrorHandler turns a kit error
 * into an exception, whose unwinding ends the scopes still open.
 */
#include "Components/OfficeDatabase/Orvik/TransAction.h"

#include <cstdio>
#include <vector>

#include "Components/OfficeDatabase/Orvik/DatabaseTask.h"
#include "Components/OfficeDatabase/Orvik/Hooks.h"
#include "Components/OfficeDatabase/Orvik/Messages.h"

namespace orvik {

namespace {
// Stays 1 after an abort until a scope is opened with the count at 0.
int aborted = 0;

void abortKitTransaction() {
  CDatabaseTask& task = TheDatabaseTask();
  static_cast<TransAction*>(task)->Abort();
  task.ReInitialTransactionCount();
  aborted = 1;
}
}  // namespace

CTransAction::CTransAction() {
  CDatabaseTask& task = TheDatabaseTask();
  if (task.GetTransactionCount() == 0) {
    static_cast<TransAction*>(task)->Begin(task.ApplicationName().c_str());
    aborted = 0;
  }
  task.IncTransactionCount();
}

CTransAction::~CTransAction() { End(); }

// A copy is no scope of its own: it never counts.
CTransAction::CTransAction(const CTransAction&) : m_bEnded(true) {}
// Assignment leaves the target's own m_bEnded as it is, so a scope that has counted itself still
// counts down once.
CTransAction& CTransAction::operator=(const CTransAction&) { return *this; }

void CTransAction::End() {
  if (m_bEnded) return;
  m_bEnded = true;
  CDatabaseTask& task = TheDatabaseTask();
  task.DecTransactionCount();
  if (task.GetTransactionCount() == 0 && !aborted) static_cast<TransAction*>(task)->End();
}

void CTransAction::Abort() { abortKitTransaction(); }
int CTransAction::IsAborted() { return aborted; }

void CTransAction::Cancel() {
  // With no scope counted there is nothing to cancel; Abort makes no such test.
  if (TheDatabaseTask().GetTransactionCount() > 0) abortKitTransaction();
}

void CTransAction::EndTransAction() { CDatabaseTask::EndTransaction(); }

// Ends the kit transaction at once, whatever the nesting depth, and resets the count. After an
// abort it does nothing.
void CDatabaseTask::EndTransaction() {
  if (aborted) return;
  CDatabaseTask& task = TheDatabaseTask();
  task.ReInitialTransactionCount();
  task.m_TransAction.End();
}

int CDatabaseTask::IsTransactionAborted() { return aborted; }
int CDatabaseTask::ErrorMessageDisabled() { return m_bErrorMessageDisabled; }
void CDatabaseTask::DisableErrorMessage() { m_bErrorMessageDisabled = 1; }
void CDatabaseTask::EnableErrorMessage() { m_bErrorMessageDisabled = 0; }

int IDatabaseTask::IsTransActionActiv() { return TheDatabaseTask().IsTransActionActiv(); }

void IDatabaseTask::DefaultExceptionHandler(CDatabaseTaskException& exception, int quit) {
  const std::string pattern = MessageText(kMessageDatabaseException);
  const char* text = exception;
  const int length = std::snprintf(nullptr, 0, pattern.c_str(), text ? text : "", static_cast<int>(exception));
  // The first snprintf only measures. One byte is added for the terminator, and a negative length,
  // its sign of an error, still leaves a buffer of one byte.
  std::vector<char> buffer(static_cast<std::size_t>(length > 0 ? length : 0) + 1);
  std::snprintf(buffer.data(), buffer.size(), pattern.c_str(), text ? text : "", static_cast<int>(exception));
  ShowText(buffer.data(), kMessageDatabaseException, MessageIcon::Error);
  if (quit) RequestQuit(0);
}

void KitErrorHandler(ROMErrInfo_S* info, void*) {
  // The exception keeps its own copy of the text: the kit's record is gone once it unwinds.
  CDatabaseTaskException exception = CDatabaseTaskException::WithOwnText(info->errorCode, info->errorText);
  if (!CDatabaseTask::ErrorMessageDisabled()) {
    IDatabaseTask::DefaultExceptionHandler(exception, 1);
    CTransAction::Cancel();
  }
  // Thrown with messages disabled too, so control does not return to the kit after its error.
  throw exception;
}

}  // namespace orvik
