#pragma once
// The commit of the invoice run (the invoice-run screen's B2): asks once,
// commits every candidate ticked for closing (each wholly or not at all;
// those that could not be committed, or that changed since the gathering,
// are named and stay ticked; slips entered since the gathering are named
// as left for the next invoice), prints the
// committed candidates ticked for printing into the invoice document and
// shows it, and removes the committed candidates from the work table.

class QWidget;

namespace orvane {

// `button` is the commit button the question and messages stand above.
void Seikyu_Commit_Run(QWidget* button);

}  // namespace orvane
