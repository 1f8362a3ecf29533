/*
 * Replaces a window's plain edits with picture edits and ties their contents to its OK button. The
 * AddPicEdit overloads all go through makePicEdit, which swaps the widget and connects its
 * signals. From then on each text change recomputes the OK state, and leaving a bad number shows a
 * message. The controls must already be in the map when AddPicEdit is called, otherwise it returns
 * null.
 */
#include "maker/uxk002/PicEditHost.h"

#include "platform/prompt/Prompt.h"
#include "platform/ui/DialogFocus.h"
#include "platform/ui/FrameworkTexts.h"

#include <QLayout>
#include <QTimer>

namespace {
constexpr unsigned kTextLengthLimit = 0x10000;
}

// An id that already holds a CPicEdit gets that edit back, so its signals are not connected twice
// and only the mask changes. A missing control, or one that is no line edit, gives null.
CPicEdit* CPicEditHost::makePicEdit(int id) {
  platform::ui::ControlMap& controls = PicControls();
  QWidget* control = controls.find(id);
  if (auto* existing = qobject_cast<CPicEdit*>(control)) return existing;
  auto* plain = qobject_cast<QLineEdit*>(control);
  if (!plain) return nullptr;
  QWidget* parent = plain->parentWidget();
  auto* edit = new CPicEdit(parent);
  edit->setObjectName(plain->objectName());
  edit->setGeometry(plain->geometry());
  edit->setEnabled(plain->isEnabled());
  edit->setReadOnly(plain->isReadOnly());
  edit->setToolTip(plain->toolTip());
  // Copied before the signals are connected, so taking over the text does not run EnableOkButton.
  edit->setText(plain->text());
  if (parent && parent->layout()) delete parent->layout()->replaceWidget(plain, edit, Qt::FindChildrenRecursively);
  // The template's edit keeps its place in the tab order.
  platform::ui::TakeTabPlace(*edit, *plain);
  // isHidden tells whether the control itself was hidden. isVisible would also be false while the
  // dialog is not shown yet, and would leave the new edit hidden for good.
  edit->setVisible(!plain->isHidden());
  plain->hide();
  plain->deleteLater();
  controls.add(id, edit);
  QObject::connect(edit, &QLineEdit::textChanged, edit, [this] { EnableOkButton(); });
  QObject::connect(edit, &CPicEdit::invalidNumber, edit,
                   [this](CPicEdit* which, QWidget* target) { OnNotifyInvalidNumber(which, target); });
  return edit;
}

CPicEdit* CPicEditHost::AddPicEdit(int id, const QString& mask, int flag) {
  CPicEdit* edit = makePicEdit(id);
  if (edit) edit->SetMask(mask, flag);
  return edit;
}

CPicEdit* CPicEditHost::AddPicEdit(int id, unsigned kindOrLength, int flag) {
  CPicEdit* edit = makePicEdit(id);
  if (!edit) return nullptr;
  // The kinds are tested first, so 8 and 9 are not taken as lengths. 20 becomes a mask of twenty
  // X; 0, or any other number from 0x10000 up, becomes an empty mask without a limit.
  if (kindOrLength == CPicEdit::kReal || kindOrLength == CPicEdit::kPath || kindOrLength == CPicEdit::kWholeNumber)
    edit->SetMask(kindOrLength, flag);
  else if (kindOrLength > 0 && kindOrLength < kTextLengthLimit)
    edit->SetMask(QString(static_cast<int>(kindOrLength), QLatin1Char('X')), flag);
  else
    edit->SetMask(QString(), flag);
  return edit;
}

CPicEdit* CPicEditHost::AddPicEdit(int id, unsigned kind, double minimum, double maximum, int decimals) {
  CPicEdit* edit = makePicEdit(id);
  if (edit) edit->SetNumeric(kind, minimum, maximum, decimals);
  return edit;
}

CPicEdit* CPicEditHost::PicEdit(int id) const {
  return qobject_cast<CPicEdit*>(const_cast<CPicEditHost*>(this)->PicControls().find(id));
}

void CPicEditHost::AllowEmptyField(int id, bool allow) {
  if (allow)
    allowedEmpty_.insert(id);
  else
    allowedEmpty_.erase(id);
}

// Withdrawing the general permission also clears the single ones, so AllowEmptyField calls must
// follow AllowEmptyFields(false).
void CPicEditHost::AllowEmptyFields(bool allow) {
  allowAllEmpty_ = allow;
  if (!allow) allowedEmpty_.clear();
}

bool CPicEditHost::IsEmptyFieldAllowed(int id) const { return allowAllEmpty_ || allowedEmpty_.count(id) != 0; }

bool CPicEditHost::OnEnableOk() {
  for (const auto& [id, widget] : PicControls().all()) {
    auto* edit = qobject_cast<CPicEdit*>(widget.data());
    // A disabled edit does not hold back OK, even when empty. Disabling emits no textChanged, so
    // EnableOkButton must be called for the button to follow.
    if (!edit || !edit->isEnabled()) continue;
    // Emptiness is settled before IsValid, which would refuse an empty number even where the field
    // may stay empty.
    if (edit->IsEmpty()) {
      if (!IsEmptyFieldAllowed(id)) return false;
      continue;
    }
    if (!edit->IsValid()) return false;
  }
  return true;
}

void CPicEditHost::EnableOkButton() {
  if (QWidget* ok = OkButtonOfHost()) ok->setEnabled(OnEnableOk());
}

long CPicEditHost::OnNotifyInvalidNumber(CPicEdit* edit, QWidget* focusTarget) {
  return OnNcInvalidNumber(edit, focusTarget);
}

long CPicEditHost::OnNcInvalidNumber(CPicEdit* edit, QWidget* focusTarget) {
  namespace texts = platform::ui::texts;
  double minimum = 0, maximum = 0;
  const bool ranged = edit->GetValidRange(minimum, maximum);
  std::string text;
  if (edit->IsWholeNumber())
    text = ranged ? texts::integerRange(static_cast<long long>(minimum), static_cast<long long>(maximum))
                  : texts::parseInteger();
  else
    text = ranged ? texts::realRange(minimum, maximum) : texts::parseReal();
  platform::prompt::show(text, "", platform::prompt::Icon::Warning);
  // The focus goes back once the focus change that reported the number has finished.
  QTimer::singleShot(0, edit, [edit] {
    edit->setFocus();
    edit->selectAll();
  });
  return 0;
}
