#pragma once
// CDlgLayer: names a new layer or renames the object manager's current layer. OK stays
// disabled for an empty name and for another layer's name in any case; a name the model
// refuses keeps the dialog open.

#include "maker/uxk002/DialogEx.h"

class CCLObjectManager;

class CDlgLayer : public CDialogEx {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 152 };
  enum : int { IDC_LAYER_NAME = 1032 };

  CDlgLayer(CCLObjectManager& manager, QWidget* parent);
  int DoModal() override;
  bool OnEnableOk() override;
  void OnChangeLayerName() { EnableOkButton(); }

 protected:
  explicit CDlgLayer(QWidget* parent);
  void BuildTemplate() override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  CPicEdit* m_pEditLayerName = nullptr;
  CCLObjectManager* m_pCLObjectManager = nullptr;
};
