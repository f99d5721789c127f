// IFvQR: the members of the QR parameters by dispatch id and name; the
// default member is Data.

#include "engine/automation/cx_qr.h"
#include "platform/automation/dispatch_binding.h"

namespace fv {

// Maps dispatch ids to QR members. Id 0 binds Data as the default member, so a host reading or
// assigning the object itself reaches Data.
const platform::automation::DispatchTable& CXQr::dispatch_table() const {
    // The function-local static is built on first use. Getter-only entries are read-only, and
    // ChildName takes its index as a property argument.
    static const platform::automation::DispatchTable table =
        platform::automation::TableBuilder<CXQr>()
            .property(0, "_Default", &CXQr::Data, &CXQr::SetData)
            .property(1, "AdjustType", &CXQr::AdjustType, &CXQr::SetAdjustType)
            .property(2, "ChildCount", &CXQr::ChildCount)
            .property(3, "CorrectHeight", &CXQr::CorrectHeight, &CXQr::SetCorrectHeight)
            .property(4, "CorrectWidth", &CXQr::CorrectWidth, &CXQr::SetCorrectWidth)
            .property(5, "Data", &CXQr::Data, &CXQr::SetData)
            .property(6, "DataType", &CXQr::DataType, &CXQr::SetDataType)
            .property(7, "DataDivide", &CXQr::DataDivide, &CXQr::SetDataDivide)
            .property(8, "DummyCalcSize", &CXQr::DummyCalcSize)
            .property(9, "EccLevel", &CXQr::EccLevel, &CXQr::SetEccLevel)
            .property(10, "CellHeight", &CXQr::CellHeight, &CXQr::SetCellHeight)
            .property(11, "CellWidth", &CXQr::CellWidth, &CXQr::SetCellWidth)
            .property(12, "FixedCell", &CXQr::FixedCell)
            .property(13, "Divide", &CXQr::Divide)
            .property(14, "ParentQR", &CXQr::ParentQR)
            .property(15, "Version", &CXQr::Version)
            .property(16, "Model", &CXQr::Model)
            .property(17, "Mask", &CXQr::Mask)
            .method(18, "AddChild", &CXQr::AddChild)
            .method(19, "RemoveChild", &CXQr::RemoveChild)
            .method(20, "RemoveAllChild", &CXQr::RemoveAllChild)
            .property(21, "ChildName", &CXQr::ChildName)
            .property(22, "DummyLength", &CXQr::DummyLength)
            .build();
    // The same table is shared by every CXQr.
    return table;
}

}  // namespace fv
