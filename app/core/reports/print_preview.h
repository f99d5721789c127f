#pragma once
// The print preview: every report document of the program is shown in the
// modal window Print_View, which holds a viewer control (FvView) opened on
// the document in Report_Data_Folder. From it the user prints the document
// on the printer of its kind (B1) or closes it without printing (B2).

#include <cstdint>
#include <string>

#include "app/core/records/print_records.h"
#include "platform/forms/screen.h"

class QLabel;

namespace platform::forms {
class PictureButton;
}

namespace orvane {

// The viewer control's ProgID.
inline constexpr const char* Report_View_Prog_Id = "FolivraView.FvView.1";

class Print_View : public platform::forms::Screen {
    Q_OBJECT
public:
    Print_View();
    ~Print_View() override;

    // The viewer control; empty before the load.
    const Object_Ref& FvView() const { return viewer_; }

    // B1: prints the document on Preview_Rec.Printer as one spooler job
    // named Preview_Rec.Title. Success closes the window (Result -1); a
    // failure shows its message below B1 and leaves the window open: the
    // result's text, or, where the viewer told that the disk of the job's
    // work folder filled up, that folder's.
    void B1_Click();
    // B2: closes the window without printing (Result 0).
    void B2_Click();

protected:
    // Places the window at the frame's top left, sets the caption, opens
    // the document in the viewer (raising when it cannot) and names the
    // printer.
    void Form_Load() override;
    void Form_Unload(int& cancel) override;

private:
    class Printing_Watch;

    void make_viewer();
    // The viewer's print, or the drawing control's print of the stored
    // document where the viewer cannot print.
    std::int32_t print_document();

    Object_Ref viewer_;
    // The viewer's Printing events, for what they tell of a print that
    // failed.
    platform::automation::Ref<Printing_Watch> watch_;
    platform::forms::PictureButton* B1 = nullptr;
    platform::forms::PictureButton* B2 = nullptr;
    QLabel* Print_Cap = nullptr;
};

// Stores the request in Preview_Rec and shows Print_View modally; returns
// when it has been closed. A document that cannot be shown raises (the
// window is gone then). Preview_Rec.Result keeps its value until a button
// of the window sets it.
void Print_Preview(const std::string& document_file, std::int16_t flag, const std::string& title,
                   const std::string& printer);

}  // namespace orvane
