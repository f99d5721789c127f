#pragma once
// g_SerializeContext: what a serialisation running in a thread shares with
// the objects it reads or writes. Picture objects take from it the
// temporary-file list in which they place the bytes of embedded pictures
// while a form is loaded; the form document and the page reader of output
// documents set it before they read.

namespace fv {

class CTempFileList;

struct CSerializeContext {
    CTempFileList* TempFileList = nullptr;  // not owned
};

// One per thread, empty until a reader sets it.
extern thread_local CSerializeContext g_SerializeContext;

// Names a list in the calling thread's context for its lifetime and then
// restores what was there, so nested or failing reads leave no stale list.
class CSerializeContextScope {
public:
    explicit CSerializeContextScope(CTempFileList* list);
    ~CSerializeContextScope();
    CSerializeContextScope(const CSerializeContextScope&) = delete;
    CSerializeContextScope& operator=(const CSerializeContextScope&) = delete;

private:
    CTempFileList* previous_;
};

}  // namespace fv
