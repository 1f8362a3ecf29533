/*
 * Moves dialog values between members and Qt widgets, one call per control, in a direction fixed
 * when the exchange object is built. Each DDX function looks its control up through PrepareCtrl,
 * which also remembers it, so a DDV check must directly follow the DDX call whose value it tests,
 * or a refusal puts the focus on another control. Failures leave as an exception, which skips the
 * rest of the dialog's exchange. Members read before that point keep their new values, because
 * nothing rolls them back.
 */
#include "platform/ui/DataExchange.h"

#include "platform/prompt/Prompt.h"
#include "platform/text/CrtFormat.h"
#include "platform/text/Numbers.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/FrameworkTexts.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <climits>

namespace platform::ui {

namespace {

void warn(const std::string& text) {
  prompt::show(text, "", prompt::Icon::Warning);
}

void selectAll(QWidget* control) {
  if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->selectAll();
}

}  // namespace

DataExchange::DataExchange(ControlMap& controls, bool saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), controls_(controls) {}

// Throws in both directions and does so directly, not through Fail(), because a missing control
// leaves nothing to focus.
QWidget* DataExchange::PrepareCtrl(int id) {
  last_ = controls_.find(id);
  if (!last_) {
    warn(text::crtFormat("The dialog has no control %d.", id));
    throw Failure{};
  }
  return last_;
}

// The focus moves only when reading. A line edit also gets its text selected, so that typing
// replaces the refused entry; other widgets just take the focus.
void DataExchange::Fail() {
  if (m_bSaveAndValidate && last_) {
    last_->setFocus();
    selectAll(last_);
  }
  throw Failure{};
}

void DDX_Text(DataExchange& dx, int id, QString& value) {
  QWidget* control = dx.PrepareCtrl(id);
  if (dx.m_bSaveAndValidate)
    value = ControlMap::textOf(control);
  else
    ControlMap::setTextOf(control, value);
}

void DDX_Text(DataExchange& dx, int id, std::string& gbk) {
  QWidget* control = dx.PrepareCtrl(id);
  if (dx.m_bSaveAndValidate)
    gbk = text::toGbk(ControlMap::textOf(control));
  else
    ControlMap::setTextOf(control, text::fromGbk(gbk));
}

void DDX_Text(DataExchange& dx, int id, long& value) {
  QWidget* control = dx.PrepareCtrl(id);
  if (!dx.m_bSaveAndValidate) {
    ControlMap::setTextOf(control, QString::fromStdString(text::crtFormat("%ld", value)));
    return;
  }
  auto parsed = text::parseInt(ControlMap::textOf(control).toStdString());
  // The range is tested before narrowing because the width of long depends on the platform: a
  // parsed 2147483648 is refused where long has 32 bits and passes where it has 64.
  if (!parsed || *parsed < LONG_MIN || *parsed > LONG_MAX) {
    warn(texts::parseInteger());
    dx.Fail();
  }
  // Fail() does not return, so parsed holds a value here; after a refusal the member keeps its old
  // number.
  value = static_cast<long>(*parsed);
}

void DDX_Text(DataExchange& dx, int id, int& value) {
  QWidget* control = dx.PrepareCtrl(id);
  if (!dx.m_bSaveAndValidate) {
    ControlMap::setTextOf(control, QString::fromStdString(text::crtFormat("%d", value)));
    return;
  }
  auto parsed = text::parseInt(ControlMap::textOf(control).toStdString());
  // Without the limits, the cast below would silently turn 2147483648 into a different number.
  if (!parsed || *parsed < INT_MIN || *parsed > INT_MAX) {
    warn(texts::parseInteger());
    dx.Fail();
  }
  value = static_cast<int>(*parsed);
}

void DDX_Text(DataExchange& dx, int id, double& value) {
  QWidget* control = dx.PrepareCtrl(id);
  if (!dx.m_bSaveAndValidate) {
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3. A value that needs
    // more digits therefore comes back slightly changed when it is read again.
    ControlMap::setTextOf(control, QString::fromStdString(text::crtFormat("%.*g", 15, value)));
    return;
  }
  auto parsed = text::parseDouble(ControlMap::textOf(control).toStdString());
  if (!parsed) {
    warn(texts::parseReal());
    dx.Fail();
  }
  value = *parsed;
}

void DDX_Check(DataExchange& dx, int id, int& value) {
  auto* button = qobject_cast<QAbstractButton*>(dx.PrepareCtrl(id));
  // A control of another widget class gives null here and fails the exchange without a message.
  // The same test guards the combo and list functions below.
  if (!button) dx.Fail();
  if (dx.m_bSaveAndValidate)
    value = button->isChecked() ? 1 : 0;
  else
    button->setChecked(value != 0);
}

void DDX_Radio(DataExchange& dx, int id, int& value) {
  auto* first = qobject_cast<QAbstractButton*>(dx.PrepareCtrl(id));
  if (!first) dx.Fail();
  QList<QAbstractButton*> buttons;
  if (QButtonGroup* group = first->group())
    buttons = group->buttons();
  else
    buttons.append(first);
  if (dx.m_bSaveAndValidate) {
    // The value is the position in the group's button list: with three buttons and the last one
    // checked it is 2, and with none checked it stays -1. A button outside any group counts as a
    // list of one.
    value = -1;
    for (int i = 0; i < buttons.size(); ++i)
      if (buttons[i]->isChecked()) value = i;
  } else {
    for (int i = 0; i < buttons.size(); ++i) buttons[i]->setChecked(i == value);
  }
}

void DDX_CBIndex(DataExchange& dx, int id, int& index) {
  auto* combo = qobject_cast<QComboBox*>(dx.PrepareCtrl(id));
  if (!combo) dx.Fail();
  if (dx.m_bSaveAndValidate)
    index = combo->currentIndex();
  else
    combo->setCurrentIndex(index);
}

void DDX_CBString(DataExchange& dx, int id, std::string& gbk) {
  auto* combo = qobject_cast<QComboBox*>(dx.PrepareCtrl(id));
  if (!combo) dx.Fail();
  if (dx.m_bSaveAndValidate) {
    // In an editable combo this is the typed text, whether or not the list contains it.
    gbk = text::toGbk(combo->currentText());
    return;
  }
  // The framework selected the first item starting with the text, else set the edit text.
  const QString value = text::fromGbk(gbk);
  // The match ignores case and takes the first hit in list order, so "ab" selects "ABC" if that
  // stands before "ab". With no hit, a combo that cannot be edited keeps its selection.
  int found = combo->findText(value, Qt::MatchStartsWith);
  if (found >= 0)
    combo->setCurrentIndex(found);
  else if (combo->isEditable())
    combo->setEditText(value);
}

void DDX_CBStringExact(DataExchange& dx, int id, std::string& gbk) {
  auto* combo = qobject_cast<QComboBox*>(dx.PrepareCtrl(id));
  if (!combo) dx.Fail();
  if (dx.m_bSaveAndValidate) {
    // Without this test, a list with no selection would overwrite the member with an empty text.
    if (combo->currentIndex() >= 0) gbk = text::toGbk(combo->currentText());
    return;
  }
  // The whole text must match, so "ab" does not select "abc". A miss gives -1, which clears the
  // selection.
  combo->setCurrentIndex(combo->findText(text::fromGbk(gbk), Qt::MatchFixedString));
}

void DDX_LBIndex(DataExchange& dx, int id, int& index) {
  auto* list = qobject_cast<QListWidget*>(dx.PrepareCtrl(id));
  if (!list) dx.Fail();
  if (dx.m_bSaveAndValidate)
    index = list->currentRow();
  else
    list->setCurrentRow(index);
}

void DDX_LBString(DataExchange& dx, int id, std::string& gbk) {
  auto* list = qobject_cast<QListWidget*>(dx.PrepareCtrl(id));
  if (!list) dx.Fail();
  if (dx.m_bSaveAndValidate) {
    QListWidgetItem* item = list->currentItem();
    // No current item reads as an empty text, unlike DDX_CBStringExact, which keeps the member.
    gbk = item ? text::toGbk(item->text()) : std::string();
    return;
  }
  const QString value = text::fromGbk(gbk);
  // The first row with the prefix wins. An empty text is a prefix of every row and so selects row
  // 0; with no match the current row stays.
  for (int row = 0; row < list->count(); ++row)
    if (list->item(row)->text().startsWith(value, Qt::CaseInsensitive)) return list->setCurrentRow(row);
}

void DDV_MinMaxInt(DataExchange& dx, long long value, long long minimum, long long maximum) {
  // Both bounds are allowed: for 1 to 10, 1 and 10 pass while 0 and 11 are refused. Filling the
  // controls checks nothing.
  if (!dx.m_bSaveAndValidate || (value >= minimum && value <= maximum)) return;
  warn(texts::integerRange(minimum, maximum));
  dx.Fail();
}

void DDV_MinMaxDouble(DataExchange& dx, double value, double minimum, double maximum) {
  // A NaN fails both comparisons and is therefore refused.
  if (!dx.m_bSaveAndValidate || (value >= minimum && value <= maximum)) return;
  warn(texts::realRange(minimum, maximum));
  dx.Fail();
}

void DDV_MaxChars(DataExchange& dx, const std::string& gbk, int maxChars) {
  // A Chinese character takes two bytes in GBK, so four of them need a maxChars of at least 8.
  if (!dx.m_bSaveAndValidate || static_cast<int>(gbk.size()) <= maxChars) return;
  warn(texts::tooManyCharacters(maxChars));
  dx.Fail();
}

}  // namespace platform::ui
