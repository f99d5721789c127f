// IFvView: the control's members as the host reaches them by name or
// dispatch id.
#include "controls/view/fv_view_ctrl.h"
#include "platform/automation/dispatch_binding.h"

namespace fv {

// Builds the name and id table the host uses to reach the control. Each property pairs an id and a
// name with a getter and, where given, a setter. Entries with only a getter, such as 13, 17 and
// 32, are read-only. Ids 13 and 32 reach the same GetDocument under two names.
const platform::automation::DispatchTable& CFvViewCtrl::dispatch_table() const {
    using T = CFvViewCtrl;
    // The function-local static is built on the first call only, and C++ makes that initialisation
    // happen once even with concurrent callers.
    static const platform::automation::DispatchTable table =
        platform::automation::TableBuilder<T>()
            .property(1, "Unit", &T::GetUnit, &T::SetUnit)
            .property(2, "PrintMode", &T::GetPrintMode, &T::SetPrintMode)
            .property(3, "ViewScaleMode", &T::GetViewScaleMode, &T::SetViewScaleMode)
            .property(4, "ViewScale", &T::GetViewScale, &T::SetViewScale)
            .property(5, "ShowFormFrame", &T::GetShowFormFrame, &T::SetShowFormFrame)
            .property(6, "FormFrameColor", &T::GetFormFrameColor, &T::SetFormFrameColor)
            .property(7, "ShowHardwareOffset", &T::GetShowHardwareOffset, &T::SetShowHardwareOffset)
            .property(8, "HardwareOffsetColor", &T::GetHardwareOffsetColor, &T::SetHardwareOffsetColor)
            .property(9, "DocumentPath", &T::GetDocumentPath, &T::SetDocumentPath)
            .property(10, "WorkPath", &T::GetWorkPath, &T::SetWorkPath)
            .property(11, "ShowToolBars", &T::GetShowToolBars, &T::SetShowToolBars)
            .property(12, "ShowStatusBar", &T::GetShowStatusBar, &T::SetShowStatusBar)
            .property(13, "Document", &T::GetDocument)
            .property(14, "AutoAddForm", &T::GetAutoAddForm, &T::SetAutoAddForm)
            .property(15, "Flags", &T::GetFlags, &T::SetFlags)
            .property(16, "Printer", &T::GetPrinter, &T::SetPrinter)
            .property(17, "FvPrinters", &T::GetFvPrinters)
            .property(18, "Page", &T::GetPage, &T::SetPage)
            .property(19, "DocumentFileName", &T::GetDocumentFileName, &T::SetDocumentFileName)
            .method(20, "FirstPage", &T::FirstPage)
            .method(21, "LastPage", &T::LastPage)
            .method(22, "NextPage", &T::NextPage)
            .method(23, "PreviousPage", &T::PreviousPage)
            .method(24, "PrintOut", &T::PrintOut)
            .method(25, "OpenDocument", &T::OpenDocument)
            .method(26, "CloseDocument", &T::CloseDocument)
            .method(27, "ShowPrinterSetup", &T::ShowPrinterSetup)
            .method(28, "Refresh", &T::Refresh)
            .method(29, "ShowFindDialog", &T::ShowFindDialog)
            .method(30, "FindNext", &T::FindNext)
            .method(31, "FindPrev", &T::FindPrev)
            .property(32, "FvDocument", &T::GetDocument)
            .property(-514, "Enabled", &T::GetEnabled, &T::SetEnabled)
            .method(-552, "AboutBox", &T::AboutBox)
            .build();
    // This returns a reference to the static table, which stays valid for the rest of the program.
    return table;
}

}  // namespace fv
