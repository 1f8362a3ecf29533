#pragma once
// What the scales, units and defaults pages share: each shows values of the format's file
// header (by placeholder key, through CDocFormat) and gives them back whenever its data are
// saved, that is when it is left or the sheet is confirmed, so Cancel keeps what pages
// already left gave. The check box "作用于每一格式" (2073) asks OK to store the page's
// values as the profile defaults too.

#include <QString>

#include "maker/uxk002/PropertyPageEx.h"

class QGridLayout;

namespace format {
class CDocFormat;
class CDraloProfile;
}  // namespace format

class CFormatHeaderPage : public CPropertyPageEx {
  Q_OBJECT

 public:
  enum : int { IDC_APPLY_TO_ALL = 2073 };
  static constexpr int kMaxFieldLength = 20;

  // Handler of 2073.
  void OnApplyToAll() { m_bApplyToAll = !m_bApplyToAll; }

  format::CDocFormat* m_pDocFormat = nullptr;
  int m_bApplyToAll = 0;

 protected:
  CFormatHeaderPage(unsigned templateId, const char* caption);

  bool OnInitDialog() override;
  // The application's profile; null before it was loaded.
  static format::CDraloProfile* Profile();

  // The page's own group with a grid of labelled controls, then the group "有效" with
  // 2073 (and what the page adds beside it in the returned layout).
  QGridLayout* AddValueGroup(const char* title);
  QGridLayout* AddApplyGroup();
  void AddRow(QGridLayout* grid, const char* label, int id, QWidget* control);

  // Moves the header's text of key into control id, or the control's text into the
  // header. Nothing without a format; a refused key or a missing control ends the sheet
  // with Cancel and the exchange.
  void LoadControl(platform::ui::DataExchange& dx, int id, const char* key);
  void StoreControl(platform::ui::DataExchange& dx, int id, const char* key);
  void ExchangeControl(platform::ui::DataExchange& dx, int id, const char* key);
  // Ends the sheet with Cancel and the running exchange.
  [[noreturn]] void EndWithCancel(platform::ui::DataExchange& dx);
};
