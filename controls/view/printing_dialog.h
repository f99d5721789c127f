#pragma once
// CPrintingDialog: the status of a running print job, with its Cancel
// button. Modeless over the viewer frame; shown only when the job's flags
// ask for the progress dialog. Its lines: the document's title (201), the
// printer (202), the printer's port (203) and the page being printed (204).
// Cancel marks the job to stop at its next page and closes the dialog.

#include <QDialog>
#include <string>

class QLabel;

namespace fv {

class CFvViewCtrl;

class CPrintingDialog : public QDialog {
    Q_OBJECT
public:
    enum Item : int { kDocumentLine = 201, kPrinterLine = 202, kPortLine = 203, kPageLine = 204 };

    // The control receives the Printing events of this thread from now on.
    CPrintingDialog(CFvViewCtrl* control, QWidget* parent);

    void SetLine(int item, const std::string& text);
    QString Line(int item) const;
    // Shows the dialog and paints it at once (the job does not return to
    // the event loop between pages).
    void ShowNow();

    // The page line's text for a page number; the port line's for a port.
    static std::string PageText(long page);
    static std::string PortText(const std::string& port);

private:
    void OnCancel();

    QLabel* lines_[4] = {};
};

}  // namespace fv
