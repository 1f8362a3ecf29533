#pragma once
// The framework's classes under the names the suite's code calls them by (CDialog::OnOK,
// CPropertyPage::OnOK, CDocument, CView, ...).

#include "platform/ui/Application.h"
#include "platform/ui/CommandTarget.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/View.h"

using CWinApp = platform::ui::Application;
using CCmdUI = platform::ui::CmdUI;
using CDataExchange = platform::ui::DataExchange;
using CDialog = platform::ui::Dialog;
using CDocTemplate = platform::ui::DocTemplate;
using CDocument = platform::ui::Document;
using CFrameWnd = platform::ui::MainFrame;
using CPrintInfo = platform::ui::PrintInfo;
using CPropertyPage = platform::ui::PropertyPage;
using CPropertySheet = platform::ui::PropertySheet;
using CView = platform::ui::View;
