/*
 * Holds the state of one list entry and the rules for copying, ordering, hiding and deleting it.
 * Deletion and hiding only set flags on the object, and visibility is derived from both, so an
 * entry stays readable after it leaves the display. User data is the one thing an entry frees: the
 * destructor, assignment and SetUserData each delete it. Ordering goes through NvxCompare, and
 * derived entries can reach the same comparisons through the Compare overloads.
 */
#include "Nvx/Dll/NvxPictureListItem.h"

#include "Nvx/Dll/NvxCompare.h"

IMPLEMENT_DYNAMIC(CNvxPictureListCtrlItemUserData, CObject)
IMPLEMENT_DYNAMIC(CNvxPictureListCtrlItem, CObject)

namespace {

// Keeps only the direction of a comparison, so -7 becomes -1 and 12 becomes 1.
int sign(int value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

}  // namespace

// Takes ownership of userData, which must therefore come from new and belong to no other item.
// Both state flags keep their FALSE defaults, so a new item counts as visible.
CNvxPictureListCtrlItem::CNvxPictureListCtrlItem(CNvxPictureListCtrl* owner, UINT image, const CString& caption,
                                                 UINT message, CNvxPictureListCtrlItemUserData* userData,
                                                 HINSTANCE menuModule, UINT menuId, int submenu,
                                                 eBtnBehavior behaviour, DWORD helpId)
    : m_pOwner(owner),
      m_dwHelpId(helpId),
      m_nImage(image),
      m_strCaption(caption),
      m_nMessage(message),
      m_pUserData(userData),
      m_eBtnBehavior(behaviour),
      m_hMenuModule(menuModule),
      m_nMenuId(menuId),
      m_nSubmenu(submenu) {}

// m_pUserData is left out of the list and so gets its nullptr default; copying the pointer would
// make two destructors delete one object.
CNvxPictureListCtrlItem::CNvxPictureListCtrlItem(const CNvxPictureListCtrlItem& other)
    : CObject(),
      m_pOwner(other.m_pOwner),
      m_bHidden(other.m_bHidden),
      m_bDeleted(other.m_bDeleted),
      m_dwHelpId(other.m_dwHelpId),
      m_nImage(other.m_nImage),
      m_strCaption(other.m_strCaption),
      m_nMessage(other.m_nMessage),
      m_eBtnBehavior(other.m_eBtnBehavior),
      m_hMenuModule(other.m_hMenuModule),
      m_nMenuId(other.m_nMenuId),
      m_nSubmenu(other.m_nSubmenu),
      m_bCaptionShortened(other.m_bCaptionShortened),
      m_TextSize(other.m_TextSize),
      m_rcItem(other.m_rcItem),
      m_rcImage(other.m_rcImage),
      m_rcText(other.m_rcText) {}

CNvxPictureListCtrlItem& CNvxPictureListCtrlItem::operator=(const CNvxPictureListCtrlItem& other) {
  // Without this test, self-assignment would destroy the item's own user data below.
  if (this == &other) return *this;
  m_pOwner = other.m_pOwner;
  m_bHidden = other.m_bHidden;
  m_bDeleted = other.m_bDeleted;
  m_dwHelpId = other.m_dwHelpId;
  m_nImage = other.m_nImage;
  m_strCaption = other.m_strCaption;
  m_nMessage = other.m_nMessage;
  delete m_pUserData;
  m_pUserData = nullptr;
  m_eBtnBehavior = other.m_eBtnBehavior;
  m_hMenuModule = other.m_hMenuModule;
  m_nMenuId = other.m_nMenuId;
  m_nSubmenu = other.m_nSubmenu;
  m_bCaptionShortened = other.m_bCaptionShortened;
  m_TextSize = other.m_TextSize;
  m_rcItem = other.m_rcItem;
  m_rcImage = other.m_rcImage;
  m_rcText = other.m_rcText;
  return *this;
}

CNvxPictureListCtrlItem::~CNvxPictureListCtrlItem() {
  m_pOwner = nullptr;
  m_hMenuModule = nullptr;
  delete m_pUserData;
}

void CNvxPictureListCtrlItem::GetMenu(HINSTANCE& module, UINT& id, int& submenu) const {
  module = m_hMenuModule;
  id = m_nMenuId;
  submenu = m_nSubmenu;
}

void CNvxPictureListCtrlItem::SetMenu(HINSTANCE module, UINT id, int submenu) {
  m_hMenuModule = module;
  m_nMenuId = id;
  m_nSubmenu = submenu;
}

void CNvxPictureListCtrlItem::SetUserData(CNvxPictureListCtrlItemUserData* userData) {
  if (userData && !userData->IsKindOf(RUNTIME_CLASS(CNvxPictureListCtrlItemUserData))) return;
  // Setting the same object again must not reach the delete, which would leave the member
  // dangling. Null passes both tests and simply clears the data.
  if (userData == m_pUserData) return;
  delete m_pUserData;
  m_pUserData = userData;
}

int CNvxPictureListCtrlItem::OnCompareItem(const CNvxPictureListCtrlItem* other, DWORD) const {
  // A missing item sorts before an existing one.
  if (!other) return 1;
  return sign(NvxCompare(m_strCaption.c_str(), other->m_strCaption.c_str()));
}

BOOL CNvxPictureListCtrlItem::DeleteItem() {
  m_bDeleted = TRUE;
  return TRUE;
}

void CNvxPictureListCtrlItem::HideItem(BOOL hide) {
  // Once an item is deleted its hidden flag is frozen.
  if (!m_bDeleted) m_bHidden = hide ? TRUE : FALSE;
}

int CNvxPictureListCtrlItem::Compare(int a, int b) { return NvxCompare(a, b); }
int CNvxPictureListCtrlItem::Compare(UINT a, UINT b) { return NvxCompare(a, b); }
int CNvxPictureListCtrlItem::Compare(long a, long b) { return NvxCompare(a, b); }
int CNvxPictureListCtrlItem::Compare(unsigned long a, unsigned long b) { return NvxCompare(a, b); }
int CNvxPictureListCtrlItem::Compare(double a, double b) { return NvxCompare(a, b); }
int CNvxPictureListCtrlItem::Compare(const char* a, const char* b) { return NvxCompare(a, b); }
