#pragma once
// CPrinterPapers: the papers of one printer (codes, names, sizes in tenths
// of a millimetre), looked up by code, name or size, and the user forms
// registered for sizes the printer lacks ("Folivra Form n", serialised
// across processes by the named mutex "Folivra AddForm").
//
// The printer's list is read from the spooler when first needed; a printer
// that cannot be read has no papers (GetPapers answers -1).

#include <optional>
#include <string>
#include <vector>

#include "platform/printing/printers.h"

namespace fvcore {

struct PaperEntry {
    int code = 0;
    std::string name;
    int width = 0;   // 0.1 mm
    int length = 0;  // 0.1 mm
};

class CPrinterPapers {
public:
    static constexpr const char* kFormPrefix = "Folivra Form ";
    static constexpr const char* kAddFormMutex = "Folivra AddForm";
    static constexpr unsigned kAddFormWaitMs = 180000;

    // The DEVMODE the original queries took changes nothing on CUPS: a
    // queue's paper list does not depend on its settings.
    CPrinterPapers(std::string device_name, std::string port);
    // With the printer as its object read it already: the list is asked
    // for again only once a form was added.
    CPrinterPapers(std::string device_name, std::string port, const platform::printing::PrinterInfo& info);
    virtual ~CPrinterPapers() = default;

    // Switch for FindOrAddForm: 0 never registers a form.
    long AutoForm = 1;

    // The papers, or -1 when the printer cannot be read.
    int GetPapers(std::vector<PaperEntry>& papers);
    // The first paper whose code equals the low 16 bits of `code`.
    bool FindPaper(long code, int* width, int* length, std::string* name);
    // The first paper of exactly that name.
    bool FindPaperByName(const std::string& name, int* code, int* width, int* length);
    // The first paper with width and length both within 1 % of the size
    // (the given size is the reference).
    bool FindPaperBySize(int width, int length, int* code, std::string* name);
    // 0 with the paper found (within 1 %) or the form registered for the
    // size; -3 when there is none and the switch is off or the form is not
    // found after adding; AddForm's negative results otherwise. A size in
    // form units (in_tenths false) is converted first. Bad sizes: -3.
    int FindOrAddForm(int* code, std::string* name, int* width, int* length, int size_width, int size_length,
                      bool in_tenths);
    // 1 added (name out), 0 a form of that size existed (its name out), -1
    // the name exists, -2 other failure, -3 the mutex timed out, -4 the
    // printer cannot be opened, -5 forms cannot be listed.
    int AddForm(std::string* name, int width, int length);
    void DeleteForm(const std::string& name);

    // The printer as the spooler reports it; nullopt when it cannot.
    const std::optional<platform::printing::PrinterInfo>& Info();

private:
    std::string device_name_;
    std::string port_;
    bool read_ = false;
    std::optional<platform::printing::PrinterInfo> info_;
};

// The next form number: the smallest positive number no "Folivra Form n"
// uses when there are fewer such forms than their largest number, else the
// largest + 1.
int NextFormNumber(const std::vector<std::string>& form_names);

}  // namespace fvcore
