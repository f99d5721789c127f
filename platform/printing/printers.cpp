/*
 * Reads the local CUPS server's queues into the engine's terms: the list of queues, the default
 * queue, and one queue's PrinterInfo with papers, user-size bounds, bins, resolutions and a device
 * mode of its defaults. The list and the default go through print_request's Kept functions, so
 * inside a print request the server is asked once for each. GetPrinterInfo takes one Destination
 * answer and fills the record in a fixed order, papers, user sizes, bins, resolutions, then the
 * device mode, because ReadDevMode sets its field flags from what the earlier readers found. Every
 * length CUPS gives in hundredths of a millimetre is stored in tenths.
 */
#include "platform/printing/printers.h"

#include <cups/cups.h>
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/printing/destination.h"
#include "platform/printing/forms.h"
#include "platform/printing/paper_table.h"
#include "platform/printing/print_request.h"

namespace platform::printing {
namespace {

// The first code given to a paper the table does not know.
constexpr int kFirstDriverPaperCode = kPaperUser + 1;

// cupsFreeDests needs the array's length, so the deleter carries the count cupsGetDests2 returned.
struct DestsDeleter {
    int count;
    void operator()(cups_dest_t* dests) const { cupsFreeDests(count, dests); }
};
// A single destination from cupsGetNamedDest is freed as an array of one.
struct DestDeleter {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
using DestPtr = std::unique_ptr<cups_dest_t, DestDeleter>;

// Queue names compare without regard to case, as CUPS compares them.
bool SameName(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// An absent option and an empty one both come back as "".
std::string Option(const cups_dest_t* dest, const char* name) {
    const char* v = cupsGetOption(name, dest->num_options, dest->options);
    return v ? v : "";
}

// Hundredths of a millimetre (CUPS) to tenths (the engine), rounded.
int Tenths(int hundredths) { return static_cast<int>(std::lround(hundredths / 10.0)); }

// The table's paper for a CUPS media name: by its self-describing PWG name
// (without suffixes such as "_borderless"), else by its size within 1 %, since
// CUPS names a driver's paper after its size and a driver's A5 of 421 × 595
// points is not quite the ISO size.
const PaperType* TablePaper(const char* media, int width, int length) {
    // Keeps at most the first three "_"-separated parts: "iso_a4_210x297mm_borderless" finds "_"
    // at 3, 6 and 16 and is cut to "iso_a4_210x297mm"; a name with fewer than three "_" stays
    // whole.
    std::string name = media ? media : "";
    size_t cut = 0;
    for (int part = 0; part < 3 && cut != std::string::npos; ++part) cut = name.find('_', cut ? cut + 1 : 0);
    if (cut != std::string::npos) name.erase(cut);
    if (const PaperType* type = PaperByPwg(name)) return type;
    // Tenths rounds half away from zero: 42100 hundredths gives 4210, 14855 gives 1486. Only table
    // entries with a PWG name are tried, and the first in table order that fits wins.
    const int w = Tenths(width), l = Tenths(length);
    for (const PaperType& type : PaperTypes())
        if (*type.pwg && WithinOnePercent(w, type.width) && WithinOnePercent(l, type.length)) return &type;
    return nullptr;
}

// Bundles one queue's destination and its information for the readers below; it owns neither
// pointer, so it must not outlive the Destination that holds them.
class Query {
public:
    Query(cups_dest_t* dest, cups_dinfo_t* info) : dest_(dest), info_(info) {}

    ipp_attribute_t* Supported(const char* option) const {
        return cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest_, info_, option);
    }
    ipp_attribute_t* Default(const char* option) const {
        return cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest_, info_, option);
    }
    // An option set on the destination itself wins over the server's default; only the first value
    // of the default is read, and "" comes back when there is neither.
    std::string DefaultText(const char* option) const {
        const char* v = cupsGetOption(option, dest_->num_options, dest_->options);
        if (v) return v;
        ipp_attribute_t* a = Default(option);
        const char* s = a ? ippGetString(a, 0, nullptr) : nullptr;
        return s ? s : "";
    }
    // True only when one of the supported values equals `value` exactly, case included.
    bool Offers(const char* option, const char* value) const {
        ipp_attribute_t* a = Supported(option);
        if (!a) return false;
        for (int i = 0; i < ippGetCount(a); ++i) {
            const char* s = ippGetString(a, i, nullptr);
            if (s && strcmp(s, value) == 0) return true;
        }
        return false;
    }
    int Count(const char* option) const {
        ipp_attribute_t* a = Supported(option);
        return a ? ippGetCount(a) : 0;
    }

    cups_dest_t* dest() const { return dest_; }
    cups_dinfo_t* info() const { return info_; }

private:
    cups_dest_t* dest_;
    cups_dinfo_t* info_;
};

// Papers the table does not know get codes counting up from kFirstDriverPaperCode in the server's
// media order, so such a code depends on the paper's place among this queue's unknown papers. A
// paper whose code is already listed is dropped: an A4 and a borderless A4 both map to the table's
// A4, and only the first is kept.
void ReadPapers(const Query& q, PrinterInfo& out) {
    int next_code = kFirstDriverPaperCode;
    const int count = cupsGetDestMediaCount(CUPS_HTTP_DEFAULT, q.dest(), q.info(), CUPS_MEDIA_FLAGS_DEFAULT);
    for (int i = 0; i < count; ++i) {
        cups_size_t size{};
        if (!cupsGetDestMediaByIndex(CUPS_HTTP_DEFAULT, q.dest(), q.info(), i, CUPS_MEDIA_FLAGS_DEFAULT, &size))
            continue;
        Paper paper;
        paper.media = size.media;
        paper.width = Tenths(size.width);
        paper.length = Tenths(size.length);
        paper.margin_left = Tenths(size.left);
        paper.margin_top = Tenths(size.top);
        paper.margin_right = Tenths(size.right);
        paper.margin_bottom = Tenths(size.bottom);
        if (const PaperType* type = TablePaper(size.media, size.width, size.length)) {
            paper.code = type->code;
            paper.name = type->name;
        } else {
            paper.code = next_code++;
            const char* local =
                cupsLocalizeDestMedia(CUPS_HTTP_DEFAULT, q.dest(), q.info(), CUPS_MEDIA_FLAGS_DEFAULT, &size);
            paper.name = local ? local : size.media;
        }
        const bool seen =
            std::any_of(out.papers.begin(), out.papers.end(), [&](const Paper& p) { return p.code == paper.code; });
        if (!seen) out.papers.push_back(std::move(paper));
    }
}

// Only "custom_min_" and "custom_max_" media entries turn user sizes on; the bounds they do not
// set stay -1. Forms are appended only then, with no check against the papers already listed.
void ReadUserSizes(const Query& q, PrinterInfo& out) {
    ipp_attribute_t* media = q.Supported("media");
    if (!media) return;
    for (int i = 0; i < ippGetCount(media); ++i) {
        const char* s = ippGetString(media, i, nullptr);
        if (!s) continue;
        const bool min = strncmp(s, "custom_min_", 11) == 0;
        const bool max = strncmp(s, "custom_max_", 11) == 0;
        if (!min && !max) continue;
        pwg_media_t* pwg = pwgMediaForPWG(s);
        if (!pwg) continue;
        out.user_sizes = true;
        (min ? out.bounds.min_width : out.bounds.max_width) = Tenths(pwg->width);
        (min ? out.bounds.min_length : out.bounds.max_length) = Tenths(pwg->length);
    }
    // Forms are papers of every printer that can take their size.
    if (!out.user_sizes) return;
    for (const Form& form : Forms()) {
        if (!AcceptsUserSize(out, form.width, form.length)) continue;
        Paper paper{form.code, form.name, form.width, form.length, {}};
        out.papers.push_back(std::move(paper));
    }
}

// Bins are numbered from 1 by their place in "media-source"; the default source changes only when
// the default names one of them.
void ReadBins(const Query& q, PrinterInfo& out) {
    ipp_attribute_t* sources = q.Supported("media-source");
    if (!sources) return;
    const std::string chosen = q.DefaultText("media-source");
    for (int i = 0; i < ippGetCount(sources); ++i) {
        const char* s = ippGetString(sources, i, nullptr);
        if (!s) continue;
        out.bins.push_back({i + 1, s});
        if (chosen == s) out.dev_mode.default_source = static_cast<std::int16_t>(i + 1);
    }
}

// Resolutions per centimetre are turned into per inch: 236 per cm gives lround(599.44) = 599. The
// device mode takes the server's default, else the first offered, else keeps its value.
void ReadResolutions(const Query& q, PrinterInfo& out) {
    ipp_attribute_t* res = q.Supported("printer-resolution");
    for (int i = 0; res && i < ippGetCount(res); ++i) {
        int y = 0;
        ipp_res_t units{};
        ippGetResolution(res, i, &y, &units);
        if (units == IPP_RES_PER_CM) y = static_cast<int>(std::lround(y * 2.54));
        out.resolutions.push_back(y);
    }
    if (ipp_attribute_t* def = q.Default("printer-resolution")) {
        int y = 0;
        ipp_res_t units{};
        ippGetResolution(def, 0, &y, &units);
        if (units == IPP_RES_PER_CM) y = static_cast<int>(std::lround(y * 2.54));
        out.dev_mode.y_resolution = static_cast<std::int16_t>(y);
    } else if (!out.resolutions.empty()) {
        out.dev_mode.y_resolution = static_cast<std::int16_t>(out.resolutions.front());
    }
}

// The queue's defaults as a device mode, with the fields its capabilities
// make meaningful.
void ReadDevMode(const Query& q, PrinterInfo& out) {
    // Relies on papers, user sizes, bins and resolutions being read already.
    DevMode& dm = out.dev_mode;
    dm.device_name = out.name;
    // CUPS's major version in the high byte, its minor in the low one.
    dm.driver_version = (CUPS_VERSION_MAJOR << 8) | CUPS_VERSION_MINOR;
    dm.fields = DM_ORIENTATION | DM_SCALE | DM_COPIES;
    if (!out.papers.empty()) dm.fields |= DM_PAPERSIZE | DM_FORMNAME;
    if (out.user_sizes) dm.fields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
    if (!out.bins.empty()) dm.fields |= DM_DEFAULTSOURCE;
    if (!out.resolutions.empty()) dm.fields |= DM_YRESOLUTION;
    if (q.Offers("print-color-mode", "color")) dm.fields |= DM_COLOR;
    // More than one "sides" value is needed for duplex, since one-sided alone offers no choice.
    if (q.Count("sides") > 1) dm.fields |= DM_DUPLEX;
    if (q.Count("print-quality") > 0) dm.fields |= DM_PRINTQUALITY;
    if (q.Count("multiple-document-handling") > 0) dm.fields |= DM_COLLATE;

    // IPP's orientation value 4 is landscape; anything else, an absent default included, is
    // portrait.
    dm.orientation = q.DefaultText("orientation-requested") == "4" ? kOrientLandscape : kOrientPortrait;
    dm.scale = 100;
    dm.copies = 1;
    dm.color = q.DefaultText("print-color-mode") == "color" ? 2 : 1;
    const std::string sides = q.DefaultText("sides");
    dm.duplex = sides == "two-sided-long-edge" ? 2 : sides == "two-sided-short-edge" ? 3 : 1;
    const std::string quality = q.DefaultText("print-quality");
    // IPP quality 3 (draft) maps to -1 and 5 (high) to -4; 4 or no default maps to -3.
    dm.print_quality = quality == "3" ? -1 : quality == "5" ? -4 : -3;
    dm.collate = q.DefaultText("multiple-document-handling") == "separate-documents-collated-copies" ? 1 : 0;

    // The queue's "media" default names the paper; its size finds it in the
    // list when the name differs in a suffix.
    const std::string media = q.DefaultText("media");
    // The queue's default paper is matched by table code when the table knows it, else by media
    // name or by exact size in tenths; the first match sets the paper fields, and with none they
    // keep their values.
    cups_size_t size{};
    if (!media.empty() &&
        cupsGetDestMediaByName(CUPS_HTTP_DEFAULT, q.dest(), q.info(), media.c_str(), CUPS_MEDIA_FLAGS_DEFAULT, &size)) {
        const PaperType* type = TablePaper(size.media, size.width, size.length);
        for (const Paper& p : out.papers) {
            const bool same =
                type ? p.code == type->code
                     : p.media == size.media || (p.width == Tenths(size.width) && p.length == Tenths(size.length));
            if (!same) continue;
            dm.paper_size = static_cast<std::int16_t>(p.code);
            dm.form_name = p.name;
            dm.paper_width = static_cast<std::int16_t>(p.width);
            dm.paper_length = static_cast<std::int16_t>(p.length);
            break;
        }
    }
}

// A null name asks for the default destination; the caller owns the result.
DestPtr NamedDest(const char* name) { return DestPtr(cupsGetNamedDest(CUPS_HTTP_DEFAULT, name, nullptr)); }

}  // namespace

std::optional<std::vector<PrinterEntry>> EnumeratePrinters() {
    return KeptPrinters([]() -> std::optional<std::vector<PrinterEntry>> {
        cups_dest_t* raw = nullptr;
        const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &raw);
        std::unique_ptr<cups_dest_t, DestsDeleter> dests(raw, DestsDeleter{count});
        // No queues with an error status beyond the OK range means the server could not be reached
        // (nullopt); no queues without such an error is an empty list.
        if (count == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) return std::nullopt;
        std::vector<PrinterEntry> out;
        // Only entries with an instance part are marked hidden.
        for (int i = 0; i < count; ++i) out.push_back({raw[i].name, raw[i].instance != nullptr});
        return out;
    });
}

std::string DefaultPrinterName() {
    return KeptDefaultPrinterName([] {
        DestPtr dest = NamedDest(nullptr);
        // "" when the server names no default.
        return std::string(dest ? dest->name : "");
    });
}

std::optional<std::string> FindPrinter(const std::string& name) {
    // An empty name is refused before the server is asked.
    if (name.empty()) return std::nullopt;
    const auto printers = EnumeratePrinters();
    if (!printers) return std::nullopt;
    for (const PrinterEntry& p : *printers)
        if (!p.hidden && SameName(name, p.name.c_str())) return p.name;
    return std::nullopt;
}

std::optional<PrinterInfo> GetPrinterInfo(const std::string& name) {
    // The queue asked for by name first: listing every queue costs as much
    // again, and is needed only when the server answers with another queue
    // (an instance) or none.
    auto destination = Destination::Query(name);
    // The direct answer is used only when it is the queue itself; an instance, another queue or no
    // answer sends the lookup through the full list.
    if (!destination || destination->dest()->instance || !SameName(name, destination->dest()->name)) {
        const auto found = FindPrinter(name);
        if (!found) return std::nullopt;
        destination = Destination::Query(*found);
        if (!destination) return std::nullopt;
    }
    cups_dest_t* dest = destination->dest();

    PrinterInfo out;
    out.name = dest->name;
    out.driver = Option(dest, "printer-make-and-model");
    out.port = Option(dest, "device-uri");
    out.comment = Option(dest, "printer-info");
    out.location = Option(dest, "printer-location");
    out.config_name = out.port.substr(0, out.port.find(':'));
    // Shared so a job started with these settings reuses this answer.
    out.destination = destination;
    const Query q(dest, destination->info());
    ReadPapers(q, out);
    ReadUserSizes(q, out);
    ReadBins(q, out);
    ReadResolutions(q, out);
    ReadDevMode(q, out);
    return out;
}

const Paper* FindPaperByCode(const PrinterInfo& info, int code) {
    for (const Paper& p : info.papers)
        if (p.code == code) return &p;
    return nullptr;
}

bool AcceptsUserSize(const PrinterInfo& info, int width, int length) {
    // Any size is refused when the queue takes no user sizes, and so is a zero or negative side.
    if (!info.user_sizes || width <= 0 || length <= 0) return false;
    const SizeBounds& b = info.bounds;
    // A bound of -1 is not checked; the others are inclusive, so a width equal to min_width
    // passes.
    if (b.min_width >= 0 && width < b.min_width) return false;
    if (b.max_width >= 0 && width > b.max_width) return false;
    if (b.min_length >= 0 && length < b.min_length) return false;
    if (b.max_length >= 0 && length > b.max_length) return false;
    return true;
}

}  // namespace platform::printing
