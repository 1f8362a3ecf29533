#pragma once
// One entry of the picture list (CNvxPictureListCtrl): picture, caption, the command it
// posts, the context menu, the user data it owns, and its place worked out by the layout.
// A copy never shares user data: it starts without any.
#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"
#include "platform/ui/winapi/GdiTypes.h"
#include "platform/ui/winapi/RuntimeClass.h"

class CNvxPictureListCtrl;

class NVX_API CNvxPictureListCtrlItemUserData : public CObject {
  DECLARE_DYNAMIC(CNvxPictureListCtrlItemUserData)

 public:
  CNvxPictureListCtrlItemUserData() = default;
  ~CNvxPictureListCtrlItemUserData() override = default;

 private:
  CNvxPictureListCtrlItemUserData(const CNvxPictureListCtrlItemUserData&) = delete;
  CNvxPictureListCtrlItemUserData& operator=(const CNvxPictureListCtrlItemUserData&) = delete;
};

class NVX_API CNvxPictureListCtrlItem : public CObject {
  DECLARE_DYNAMIC(CNvxPictureListCtrlItem)
  friend class CNvxPictureListCtrl;

 public:
  enum eBtnBehavior { BtnNormal = 0, BtnRaised = 1, BtnPressed = 2 };

  CNvxPictureListCtrlItem(CNvxPictureListCtrl* owner, UINT image, const CString& caption, UINT message = 0,
                          CNvxPictureListCtrlItemUserData* userData = nullptr, HINSTANCE menuModule = nullptr,
                          UINT menuId = static_cast<UINT>(-1), int submenu = 0, eBtnBehavior behaviour = BtnNormal,
                          DWORD helpId = 0);
  CNvxPictureListCtrlItem(const CNvxPictureListCtrlItem& other);
  CNvxPictureListCtrlItem& operator=(const CNvxPictureListCtrlItem& other);
  ~CNvxPictureListCtrlItem() override;

  const CString& GetCaption() const { return m_strCaption; }
  void SetCaption(const CString& caption) { m_strCaption = caption; }
  UINT GetImage() const { return m_nImage; }
  void SetImage(UINT image) { m_nImage = image; }
  UINT GetMessageA() const { return m_nMessage; }
  void SetMessage(UINT message) { m_nMessage = message; }
  eBtnBehavior GetBtnBehavior() const { return m_eBtnBehavior; }
  void SetBtnBehavior(eBtnBehavior behaviour) { m_eBtnBehavior = behaviour; }
  void GetMenu(HINSTANCE& module, UINT& id, int& submenu) const;
  void SetMenu(HINSTANCE module, UINT id, int submenu);
  CNvxPictureListCtrlItemUserData* GetUserData() const { return m_pUserData; }
  // A non-null object that is no user data is ignored; otherwise the old one is destroyed.
  void SetUserData(CNvxPictureListCtrlItemUserData* userData);
  CNvxPictureListCtrl* Owner() const { return m_pOwner; }
  BOOL IsHidden() const { return m_bHidden; }
  BOOL IsDeleted() const { return m_bDeleted; }
  BOOL IsVisible() const { return !m_bHidden && !m_bDeleted; }
  BOOL IsCaptionShortened() const { return m_bCaptionShortened; }
  const CRect& ItemRect() const { return m_rcItem; }
  const CRect& ImageRect() const { return m_rcImage; }
  const CRect& TextRect() const { return m_rcText; }

  // The captions in natural order (-1, 0, 1); param is the list's sort parameter.
  virtual int OnCompareItem(const CNvxPictureListCtrlItem* other, DWORD param) const;
  virtual DWORD OnGetHelpID() const { return m_dwHelpId; }

 protected:
  // FALSE refuses the deletion.
  virtual BOOL DeleteItem();
  void HideItem(BOOL hide);

  // What the matching NvxCompare gives (the integer ones the difference, held at int's
  // limits), for derived items' OnCompareItem.
  static int Compare(int first, int second);
  static int Compare(UINT first, UINT second);
  static int Compare(long first, long second);
  static int Compare(unsigned long first, unsigned long second);
  static int Compare(double first, double second);
  static int Compare(const char* first, const char* second);

 private:
  CNvxPictureListCtrl* m_pOwner = nullptr;
  BOOL m_bHidden = FALSE;
  BOOL m_bDeleted = FALSE;
  DWORD m_dwHelpId = 0;
  UINT m_nImage = 0;
  CString m_strCaption;
  UINT m_nMessage = 0;
  CNvxPictureListCtrlItemUserData* m_pUserData = nullptr;
  eBtnBehavior m_eBtnBehavior = BtnNormal;
  HINSTANCE m_hMenuModule = nullptr;
  UINT m_nMenuId = static_cast<UINT>(-1);
  int m_nSubmenu = 0;
  BOOL m_bCaptionShortened = FALSE;
  CSize m_TextSize;
  CRect m_rcItem;
  CRect m_rcImage;
  CRect m_rcText;
};
