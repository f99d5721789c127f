// IFolivraDraw: the control's members as a host binds them by name or id.
// The type library's name DocumentHeader is not bound; hosts use UserHeader.
#include "controls/draw/fv_draw_ctrl.h"
#include "platform/automation/dispatch_binding.h"

namespace fv {

// Hosts reach this control's IFolivraDraw members through the table returned here. Each entry
// pairs a dispatch id and name either with a getter and an optional setter, or with a method.
// Entries given only a getter, such as hDC, Page, Output, FvForms and JobID, get no setter from
// this table.
const platform::automation::DispatchTable& CFvDrawCtrl::dispatch_table() const {
    using C = CFvDrawCtrl;
    // A function-local static is built on the first call only, and the language runs that
    // initialisation once even under concurrent calls, so every control object shares this one
    // table. Each entry carries its own id, and the chain lists 28 to 30 before 24 to 27. AboutBox
    // takes -552, the standard automation dispatch id for an About box.
    static const platform::automation::DispatchTable table =
        platform::automation::TableBuilder<C>()
            .property(1, "WorkPath", &C::GetWorkPath, &C::SetWorkPath)
            .property(2, "ImagePath", &C::GetImagePath, &C::SetImagePath)
            .property(3, "FormPath", &C::GetFormPath, &C::SetFormPath)
            .property(4, "DocumentPath", &C::GetDocumentPath, &C::SetDocumentPath)
            .property(5, "hDC", &C::GetHDC)
            .property(6, "DocumentFileName", &C::GetDocumentFileName)
            .property(7, "Page", &C::GetPage)
            .property(8, "Unit", &C::GetUnit, &C::SetUnit)
            .property(9, "DocumentName", &C::GetDocumentName, &C::SetDocumentName)
            .property(10, "FvForms", &C::GetFvForms)
            .property(11, "Output", &C::GetOutput)
            .property(12, "Printer", &C::GetPrinter, &C::SetPrinter)
            .property(13, "FvPrinters", &C::GetFvPrinters)
            .method(14, "OpenForm", &C::OpenForm)
            .method(15, "StartDocument", &C::StartDocument)
            .method(16, "EndDocument", &C::EndDocument)
            .method(17, "AbortDocument", &C::AbortDocument)
            .method(18, "PrintDocument", &C::PrintDocument)
            .method(19, "StartPrinter", &C::StartPrinter)
            .method(20, "EndPrinter", &C::EndPrinter)
            .method(21, "SetOutputDC", &C::SetOutputDC)
            .method(22, "AbortPrinter", &C::AbortPrinter)
            .method(23, "Initialize", &C::Initialize)
            .method(28, "OpenDocumentNotDraw", &C::OpenDocumentNotDraw)
            .method(29, "CloseDocumentNotDraw", &C::CloseDocumentNotDraw)
            .method(30, "ShowPrintDialogInternal", &C::ShowPrintDialogInternal)
            .property(24, "Flags", &C::GetFlags, &C::SetFlags)
            .property(25, "UserHeader", &C::GetUserHeader)
            .property(26, "CsvDataPath", &C::GetCsvDataPath, &C::SetCsvDataPath)
            .property(27, "PicturePath", &C::GetPicturePath, &C::SetPicturePath)
            .property(31, "Password", &C::GetPassword, &C::SetPassword)
            .method(32, "ShowPrinterSetup", &C::ShowPrinterSetup)
            .method(33, "StartOption", &C::StartOption)
            .method(34, "EndOption", &C::EndOption)
            .method(35, "AbortOption", &C::AbortOption)
            .property(36, "OptionValue", &C::GetOptionValue, &C::SetOptionValue)
            .method(37, "Logging", &C::Logging)
            .property(38, "JobID", &C::GetJobID)
            .property(39, "ExtCharFile", &C::GetExtCharFile, &C::SetExtCharFile)
            .property(40, "URLEmbedXML", &C::GetURLEmbedXML, &C::SetURLEmbedXML)
            .method(-552, "AboutBox", &C::AboutBox)
            .build();
    // A reference to the static is returned, so it stays valid for as long as the program runs,
    // not just for the life of one control.
    return table;
}

}  // namespace fv
