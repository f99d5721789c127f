// IFvPdf417: the members of the PDF417 parameters by dispatch id and name.

#include "engine/automation/cx_pdf417.h"
#include "platform/automation/dispatch_binding.h"

namespace fv {

// Maps dispatch ids 1 to 40 to member names and accessors. A property given only a getter is
// read-only to the host. Entries added with method are invoked rather than read or assigned.
const platform::automation::DispatchTable& CXPdf417::dispatch_table() const {
    // The function-local static is built on first use and shared by every CXPdf417. ChildName is
    // registered as a property whose getter takes the index argument.
    static const platform::automation::DispatchTable table =
        platform::automation::TableBuilder<CXPdf417>()
            .property(1, "EccSelect", &CXPdf417::EccSelect, &CXPdf417::SetEccSelect)
            .property(2, "EccLevel", &CXPdf417::EccLevel, &CXPdf417::SetEccLevel)
            .property(3, "EccPercent", &CXPdf417::EccPercent, &CXPdf417::SetEccPercent)
            .property(4, "Flip", &CXPdf417::Flip, &CXPdf417::SetFlip)
            .property(5, "Invert", &CXPdf417::Invert)
            .property(6, "Truncate", &CXPdf417::Truncate)
            .property(7, "ModuleColumns", &CXPdf417::ModuleColumns, &CXPdf417::SetModuleColumns)
            .property(8, "ModuleRows", &CXPdf417::ModuleRows, &CXPdf417::SetModuleRows)
            .property(9, "ModuleAspect", &CXPdf417::ModuleAspect, &CXPdf417::SetModuleAspect)
            .property(10, "FixedModule", &CXPdf417::FixedModule)
            .property(11, "AdjustType", &CXPdf417::AdjustType, &CXPdf417::SetAdjustType)
            .property(12, "FixedElement", &CXPdf417::FixedElement)
            .property(13, "ElementWidth", &CXPdf417::ElementWidth, &CXPdf417::SetElementWidth)
            .property(14, "ElementHeight", &CXPdf417::ElementHeight, &CXPdf417::SetElementHeight)
            .property(15, "AspectWidth", &CXPdf417::AspectWidth, &CXPdf417::SetAspectWidth)
            .property(16, "AspectHeight", &CXPdf417::AspectHeight, &CXPdf417::SetAspectHeight)
            .property(17, "CorrectWidth", &CXPdf417::CorrectWidth, &CXPdf417::SetCorrectWidth)
            .property(18, "CorrectHeight", &CXPdf417::CorrectHeight, &CXPdf417::SetCorrectHeight)
            .property(19, "DataType", &CXPdf417::DataType, &CXPdf417::SetDataType)
            .property(20, "Data", &CXPdf417::Data, &CXPdf417::SetData)
            .property(21, "ParentMacroPdf", &CXPdf417::ParentMacroPdf)
            .property(22, "FileID", &CXPdf417::FileID, &CXPdf417::SetFileID)
            .property(23, "FileName", &CXPdf417::FileName, &CXPdf417::SetFileName)
            .property(24, "FileSize", &CXPdf417::FileSize, &CXPdf417::SetFileSize)
            .property(25, "Timestamp", &CXPdf417::Timestamp, &CXPdf417::SetTimestamp)
            .property(26, "SenderID", &CXPdf417::SenderID, &CXPdf417::SetSenderID)
            .property(27, "AddressID", &CXPdf417::AddressID, &CXPdf417::SetAddressID)
            .property(28, "Checksum", &CXPdf417::Checksum, &CXPdf417::SetChecksum)
            .property(29, "ChildCount", &CXPdf417::ChildCount)
            .property(30, "MacroPDF", &CXPdf417::MacroPDF)
            .property(31, "BlockCount", &CXPdf417::BlockCount, &CXPdf417::SetBlockCount)
            .method(32, "AddChild", &CXPdf417::AddChild)
            .method(33, "RemoveChild", &CXPdf417::RemoveChild)
            .method(34, "RemoveAllChild", &CXPdf417::RemoveAllChild)
            .property(35, "ChildName", &CXPdf417::ChildName)
            .property(36, "DataDivide", &CXPdf417::DataDivide, &CXPdf417::SetDataDivide)
            .property(37, "DummyCalcSize", &CXPdf417::DummyCalcSize)
            .property(38, "DummyLength", &CXPdf417::DummyLength, &CXPdf417::SetDummyLength)
            .property(39, "RatioWidth", &CXPdf417::RatioWidth, &CXPdf417::SetRatioWidth)
            .property(40, "RatioHeight", &CXPdf417::RatioHeight, &CXPdf417::SetRatioHeight)
            .build();
    // The same table instance is returned on every call.
    return table;
}

}  // namespace fv
