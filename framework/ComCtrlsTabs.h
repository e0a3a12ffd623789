// Tab controls and page controls (ComCtrlsTabs.cpp, ComCtrlsPages.cpp).
#pragma once

#include "ComCtrlsCommon.h"

VODED_ENUM(TTabPosition, tpTop, tpBottom, tpLeft, tpRight)
VODED_ENUM(TTabStyle, tsTabs, tsButtons, tsFlatButtons)

// AllowChange false keeps the selection where it is.
using TTabChangingEvent = TDelegate<void(TObject* Sender, bool& AllowChange)>;

// The system tab control (SysTabControl32). The window holds the tabs; the control keeps their
// captions and pictures to hand them to a recreated window. The client area of the control is
// the display area under the tabs (TCM_ADJUSTRECT), so aligned children sit in it. The system
// adds its own scroll arrows (an msctls_updown32 child) when single-line tabs do not fit.
class TCustomTabControl : public TWinControl {
  VODED_DECLARE_CLASS(TCustomTabControl, TWinControl)
 public:
  explicit TCustomTabControl(TComponent* AOwner);
  ~TCustomTabControl() override;

  TTabPosition TabPosition() const { return FTabPosition; }
  void SetTabPosition(TTabPosition Value);
  TTabStyle Style() const { return FStyle; }
  void SetStyle(TTabStyle Value);
  // Left and right tabs are always in rows (the system draws vertical tabs only so).
  bool MultiLine() const { return FMultiLine; }
  void SetMultiLine(bool Value);
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  // The selected tab, -1 for none.
  int TabIndex();
  void SetTabIndex(int Value);
  int TabCount() const { return static_cast<int>(FItems.size()); }
  // The tab under P (client coordinates), -1 for none.
  int IndexOfTabAt(POINT P);
  // The rectangle of tab Index in client coordinates (empty when it has none).
  RECT TabRect(int Index);
  // The area the tabs leave for the pages, in client coordinates.
  RECT DisplayRect();

  // The selection is about to move (by the user); may forbid it.
  TTabChangingEvent OnChanging;
  // The selection moved (by the user).
  TNotifyEvent OnChange;

 protected:
  // One tab as the window holds it.
  struct TTabItem {
    String Caption;
    int ImageIndex = -1;
    void* Data = nullptr;
    bool operator==(const TTabItem&) const = default;
  };
  void CreateParams(TCreateParams& Params) override;
  void CreateWindowDone() override;
  void Dispatch(TMessage& Message) override;
  void AdjustClientRect(RECT& Rect) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void CMDialogKey(TMessage& Message) override;
  virtual bool CanChange();
  virtual void Change();
  // The tab list changes: the window is told, the display area realigned.
  void InsertTab(int Index, const TTabItem& Item);
  void DeleteTab(int Index);
  void SetTab(int Index, const TTabItem& Item);
  void ClearTabs();
  // Makes the tabs Items, telling the window only what differs (a tab added or removed among
  // hundreds costs one message, not hundreds).
  void ReplaceTabs(const std::vector<TTabItem>& Items);
  const TTabItem& TabItem(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
  // Moves the selection by one tab (Ctrl+Tab), through CanChange and Change.
  virtual void SelectNextTab(bool GoForward);

 private:
  void SendItem(UINT Msg, int Index, const TTabItem& Item);
  void UpdateImages();

  std::vector<TTabItem> FItems;
  TTabPosition FTabPosition = tpTop;
  TTabStyle FStyle = tsTabs;
  bool FMultiLine = false;
  TCustomImageList* FImages = nullptr;
  int FTabIndex = -1;  // kept while there is no window
};

// A tab control whose tabs are a list of strings; the pages are the program's business.
class TTabControl : public TCustomTabControl {
  VODED_DECLARE_CLASS(TTabControl, TCustomTabControl)
 public:
  explicit TTabControl(TComponent* AOwner);
  ~TTabControl() override;

  TStrings* Tabs() const;
  void SetTabs(TStrings* Value);

 private:
  void TabsChanged(TObject* Sender);
  std::unique_ptr<TStringList> FTabs;
};

class TPageControl;

// One page of a TPageControl: a plain window in the display area, with its tab's caption
// (Caption) and picture. Only the active page is visible.
class TTabSheet : public TWinControl {
  VODED_DECLARE_CLASS(TTabSheet, TWinControl)
  friend class TPageControl;

 public:
  explicit TTabSheet(TComponent* AOwner);
  ~TTabSheet() override;

  TPageControl* PageControl() const { return FPageControl; }
  // Puts the page on Value (its parent too), or takes it off with nullptr.
  void SetPageControl(TPageControl* Value);
  // Place among the pages; setting it reorders the tabs.
  int PageIndex() const;
  void SetPageIndex(int Value);
  // Place among the visible tabs, -1 when the tab is hidden.
  int TabIndex() const;
  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool Value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);

 protected:
  void CMTextChanged(TMessage& Message) override;

 private:
  TPageControl* FPageControl = nullptr;
  bool FTabVisible = true;
  int FImageIndex = -1;
};

// Pages with tabs: each TTabSheet child has a tab while its TabVisible holds; choosing a tab
// shows its page and hides the one before.
class TPageControl : public TCustomTabControl {
  VODED_DECLARE_CLASS(TPageControl, TCustomTabControl)
  friend class TTabSheet;

 public:
  explicit TPageControl(TComponent* AOwner);
  ~TPageControl() override;

  int PageCount() const { return static_cast<int>(FPages.size()); }
  TTabSheet* Pages(int Index) const { return FPages.at(static_cast<size_t>(Index)); }
  TTabSheet* ActivePage() const { return FActivePage; }
  void SetActivePage(TTabSheet* Value);
  int ActivePageIndex() const;
  void SetActivePageIndex(int Value);
  // The next (or previous) page with a visible tab after Current, wrapping round.
  TTabSheet* FindNextPage(TTabSheet* Current, bool GoForward, bool CheckTabVisible);
  void SelectNextPage(bool GoForward);

 protected:
  void Dispatch(TMessage& Message) override;
  void AlignControls(TControl* AControl, RECT& Rect) override;
  void Change() override;
  void Loaded() override;
  void SelectNextTab(bool GoForward) override;

 private:
  void InsertPage(TTabSheet* Page);
  void RemovePage(TTabSheet* Page);
  void MovePage(TTabSheet* Page, int Index);
  // Hands the visible pages' tabs to the window again, the active one selected.
  void UpdateTabs();
  TTabSheet* PageForTab(int TabIndex) const;
  void ShowActivePage(TTabSheet* Page);

  std::vector<TTabSheet*> FPages;
  TTabSheet* FActivePage = nullptr;
};
