#pragma once
// CFormHost: what the automation objects of an opened form ask of the
// drawing control that opened it: the host's unit and flags, its font list,
// its picture folders, its page output, the list of open forms, and the
// folders of CSV data. The
// control implements it; tests give a small one of their own.

#include <cstdint>
#include <string>

namespace fv {

class CTempFileList;
class CXForm;

class CFormHost {
public:
    virtual ~CFormHost() = default;

    // The unit id (engine/base/units.h) lengths are given in.
    virtual int HostUnit() const = 0;
    // The control's folFlags.
    virtual std::int32_t HostFlags() const = 0;
    // The id the control's font list gives a face name, adding the face
    // when the system has such a font (an unknown face raises message 20018);
    // and the face name of an id of that list ("" when it has none).
    virtual std::int32_t FontIdOfFace(const std::string& face) = 0;
    virtual std::string FaceOfFontId(std::int32_t id) const = 0;
    // The full path of a picture file found in the control's picture
    // folders; raises messages 20030 (not found), 20031 (no access) or 20044
    // (no picture the engine can read).
    virtual std::string ResolveImagePath(const std::string& name) = 0;
    // The control's page output for the form: its result code.
    virtual std::int32_t PrintOutForm(CXForm& form) = 0;
    virtual std::int32_t OverlappedPrintOutForm(CXForm& form, bool page_break) = 0;
    // Takes the form off the control's list of open forms (releasing the
    // control's reference); false when it was not there.
    virtual bool RemoveForm(CXForm& form) = 0;
    // The control's temporary files (work copies, embedded pictures).
    virtual CTempFileList* TempFiles() = 0;
    // The folders (";" between) where the CSV join finds its files and the
    // files its 2-D codes name.
    virtual std::string CsvDataPath() const = 0;
};

}  // namespace fv
