// TEMPORARY: see pending_core.h.
#include "app/slip_print/pending_core.h"

#include <strings.h>
#include <filesystem>
#include <stdexcept>

namespace orvane {

namespace pa = platform::automation;

// Throws the shop's message when Report_Draw is unset, rather than calling through null. The
// member's return value is converted to a 32-bit integer.
std::int32_t Draw_Call(std::string_view member, std::initializer_list<pa::Variant> args) {
    if (!Report_Draw) throw std::runtime_error(Report_Draw_Missing_Text);
    return Report_Draw->call(member, std::span<const pa::Variant>(args.begin(), args.size())).to_i4();
}

// Swallows every exception, so it can run inside a catch block, as Print_Slip_Request does before
// Fatal_Error, without throwing again.
void Draw_Call_Quietly(std::string_view member) {
    try {
        Draw_Call(member);
    } catch (...) {}
}

void Form_Clear_All_Fields(const Object_Ref& form) { form->invoke(23, pa::DISPATCH_METHOD); }
std::int32_t Form_Print_Out(const Object_Ref& form) { return form->invoke(22, pa::DISPATCH_METHOD).to_i4(); }
void Form_Close(const Object_Ref& form) { form->invoke(24, pa::DISPATCH_METHOD); }

namespace {
// A nonzero code from Initialize is returned as it is, and the printer is left untouched.
// Otherwise it sets the paper size, sets the custom length and width only for paper 256, sets the
// orientation, and returns 0.
std::int32_t preset(int paper, int length, int width) {
    const std::int32_t init = Draw_Call("Initialize");
    if (init != 0) return init;
    auto printer = Report_Draw->get("Printer").to_dispatch();
    printer->put("PaperSize", pa::Variant(paper));
    if (paper == 256) {
        printer->put("PaperLength", pa::Variant(length));
        printer->put("PaperWidth", pa::Variant(width));
    }
    printer->put("Orientation", pa::Variant(1));
    return 0;
}
}  // namespace

std::int32_t Printer_Set_A4() { return preset(9, 0, 0); }
// Custom paper of 11430 by 22860. The A4 preset passes zeros, which preset ignores.
std::int32_t Printer_Set_Half() { return preset(256, 11430, 22860); }

// A code of 0 gives the normal-end text, and any other code, for example -5, gives "(Err=-5)".
std::string Report_Error_Text(std::int32_t code) {
    if (code == 0) return "正常終了";
    return "(Err=" + std::to_string(code) + ")";
}

// Only records the request in Preview_Rec; nothing is shown here.
void Print_Preview(const std::string& doc_file, std::int16_t flag, const std::string& title,
                   const std::string& printer) {
    Preview_Rec.Doc_File = doc_file;
    Preview_Rec.Flag = flag;
    Preview_Rec.Title = title;
    Preview_Rec.Printer = printer;
}

}  // namespace orvane

namespace orvane {
// A folder that cannot be read sets ec and yields nullopt instead of throwing. Names are compared
// without regard to case only when their lengths match, and the first match in directory order
// wins.
std::optional<std::string> Find_File_Any_Case(const std::string& folder, const std::string& name) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        const std::string n = e.path().filename().string();
        if (n.size() == name.size() && ::strcasecmp(n.c_str(), name.c_str()) == 0) return e.path().string();
    }
    return std::nullopt;
}
}  // namespace orvane
