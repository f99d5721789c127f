#pragma once
// CPageRehearsalDC: a printing device context of one page as a print job
// makes it (the page's paper and unprintable margins, at the resolution
// the page prints at) over a PDF that is thrown away. Nothing drawn on it
// reaches a printer: the page view draws a page's pictures on it only to
// decide them as the print will (CDocumentPrinter::DecidePictures).

#include <QByteArray>
#include <memory>

class QBuffer;

namespace platform::gdi {
class DeviceContext;
class PdfSurface;
}  // namespace platform::gdi

namespace fv {

class CPagePrintSetup;

class CPageRehearsalDC {
public:
    // The page is started: the context paints (into nothing) at once.
    explicit CPageRehearsalDC(const CPagePrintSetup& setup);
    ~CPageRehearsalDC();
    CPageRehearsalDC(const CPageRehearsalDC&) = delete;
    CPageRehearsalDC& operator=(const CPageRehearsalDC&) = delete;

    // False when the page could not be started.
    bool IsReady() const { return ready_; }
    platform::gdi::DeviceContext& DC() { return *dc_; }

private:
    QByteArray sink_;
    std::unique_ptr<QBuffer> buffer_;
    std::unique_ptr<platform::gdi::PdfSurface> surface_;
    std::unique_ptr<platform::gdi::DeviceContext> dc_;
    bool ready_ = false;
};

}  // namespace fv
