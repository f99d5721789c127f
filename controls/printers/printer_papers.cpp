/*
 * Implements the paper lookups and form registration of one printer. Info reads the printer from
 * the spooler and caches the result. GetPapers copies the cached list, and each Find method scans
 * that copy and takes the first match. FindOrAddForm tries a size match first; when AutoForm
 * allows, it registers a form under a named mutex, clears the cache so the list is read again, and
 * looks the new form up by name. NextFormNumber picks the number appended to kFormPrefix.
 */
#include "controls/printers/printer_papers.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/lock/named_mutex_lock.h"
#include "platform/printing/forms.h"
#include "platform/printing/paper_table.h"

namespace fvcore {
namespace pp = platform::printing;

namespace {

// Divisor that turns form units into tenths of a millimetre. For example, 1190551 / 5669.29 rounds
// to 210.
constexpr double kFormUnitsPerTenthMm = 5669.291338582677;

}  // namespace

CPrinterPapers::CPrinterPapers(std::string device_name, std::string port)
    : device_name_(std::move(device_name)), port_(std::move(port)) {}

CPrinterPapers::CPrinterPapers(std::string device_name, std::string port, const pp::PrinterInfo& info)
    : device_name_(std::move(device_name)), port_(std::move(port)), read_(true), info_(info) {}

const std::optional<pp::PrinterInfo>& CPrinterPapers::Info() {
    // The spooler is asked only while read_ is false. A failed read is cached as nullopt too, so
    // an unreadable printer is not asked again until read_ is cleared.
    if (!read_) {
        info_ = pp::GetPrinterInfo(device_name_);
        read_ = true;
    }
    return info_;
}

int CPrinterPapers::GetPapers(std::vector<PaperEntry>& papers) {
    papers.clear();
    // info_ is dereferenced below only because Info() has just confirmed it holds a value.
    if (!Info()) return -1;
    for (const pp::Paper& p : info_->papers) papers.push_back({p.code, p.name, p.width, p.length});
    return static_cast<int>(papers.size());
}

bool CPrinterPapers::FindPaper(long code, int* width, int* length, std::string* name) {
    std::vector<PaperEntry> papers;
    if (GetPapers(papers) < 0) return false;
    // Only the low 16 bits are compared, as signed values. For example, a code of 0x10009 and a
    // code of 9 both match paper code 9.
    const int wanted = static_cast<std::int16_t>(code & 0xFFFF);
    for (const PaperEntry& p : papers) {
        if (static_cast<std::int16_t>(p.code) != wanted) continue;
        if (width) *width = p.width;
        if (length) *length = p.length;
        if (name) *name = p.name;
        return true;
    }
    return false;
}

bool CPrinterPapers::FindPaperByName(const std::string& name, int* code, int* width, int* length) {
    std::vector<PaperEntry> papers;
    if (GetPapers(papers) < 0) return false;
    for (const PaperEntry& p : papers) {
        // Exact, case-sensitive comparison of the names.
        if (p.name != name) continue;
        if (code) *code = p.code;
        if (width) *width = p.width;
        if (length) *length = p.length;
        return true;
    }
    return false;
}

bool CPrinterPapers::FindPaperBySize(int width, int length, int* code, std::string* name) {
    std::vector<PaperEntry> papers;
    if (GetPapers(papers) < 0) return false;
    for (const PaperEntry& p : papers) {
        // Both dimensions must match within tolerance, in the given order. A size with width and
        // length swapped therefore matches only a square paper.
        if (!pp::WithinOnePercent(p.width, width) || !pp::WithinOnePercent(p.length, length)) continue;
        if (code) *code = p.code;
        if (name) *name = p.name;
        return true;
    }
    return false;
}

int CPrinterPapers::FindOrAddForm(int* code, std::string* name, int* width, int* length, int size_width,
                                  int size_length, bool in_tenths) {
    if (!in_tenths) {
        size_width = static_cast<int>(std::lround(size_width / kFormUnitsPerTenthMm));
        size_length = static_cast<int>(std::lround(size_length / kFormUnitsPerTenthMm));
    }
    // The check comes after the conversion, so a size in form units that rounds to 0 is refused
    // too.
    if (size_width <= 0 || size_length <= 0) return -3;
    const auto take = [&](int c, const std::string& n, int w, int l) {
        if (code) *code = c;
        if (name) *name = n;
        if (width) *width = w;
        if (length) *length = l;
    };
    std::vector<PaperEntry> papers;
    // An unreadable printer skips the size search, but a form may still be registered below.
    if (GetPapers(papers) >= 0) {
        for (const PaperEntry& p : papers) {
            if (pp::WithinOnePercent(p.width, size_width) && pp::WithinOnePercent(p.length, size_length)) {
                take(p.code, p.name, p.width, p.length);
                return 0;
            }
        }
    }
    if (AutoForm == 0) return -3;
    std::string added;
    int answer = -1;
    // Only -1 (the chosen name already exists) is retried, at most 5 times. Each attempt lists the
    // forms again and computes a fresh number.
    for (int attempt = 0; attempt < 5 && answer == -1; ++attempt) answer = AddForm(&added, size_width, size_length);
    // 0 and 1 continue. AddForm's -2, -3 and -4 are returned as they are.
    if (answer < -1 || answer > 1) return answer;
    if (answer == -1) return -3;
    read_ = false;  // the list now holds the form
    // The result is ignored: if the reread fails, the list is empty and the search below finds
    // nothing.
    GetPapers(papers);
    for (const PaperEntry& p : papers) {
        if (p.name == added) {
            take(p.code, p.name, p.width, p.length);
            return 0;
        }
    }
    // A form added by this call (1) that the printer's list doesn't show is removed again. A form
    // that already existed (0) is left alone.
    if (answer == 1) DeleteForm(added);
    return -3;
}

int CPrinterPapers::AddForm(std::string* name, int width, int length) {
    if (width <= 0 || length <= 0) return -2;
    // Held until return. It serialises listing and adding across processes, so two callers cannot
    // pick the same number at the same time.
    fv::CNamedMutexLock lock(kAddFormMutex);
    if (!lock.Lock(kAddFormWaitMs)) return -3;
    if (!pp::FindPrinter(device_name_)) return -4;
    const std::vector<pp::Form> forms = pp::Forms();
    for (const pp::Form& f : forms) {
        // An exact size match here, unlike the 1 % tolerance used against the printer's paper
        // list.
        if (f.width == width && f.length == length) {
            if (name) *name = f.name;
            return 0;
        }
    }
    std::vector<std::string> names;
    for (const pp::Form& f : forms) names.push_back(f.name);
    const std::string new_name = kFormPrefix + std::to_string(NextFormNumber(names));
    switch (pp::AddForm(new_name, width, length)) {
    case pp::AddFormResult::kAdded:
        if (name) *name = new_name;
        return 1;
    case pp::AddFormResult::kNameExists: return -1;
    default: return -2;
    }
}

void CPrinterPapers::DeleteForm(const std::string& name) {
    fv::CNamedMutexLock lock(kAddFormMutex);
    // On timeout the form stays in place and nothing is reported.
    if (!lock.Lock(kAddFormWaitMs)) return;
    pp::DeleteForm(name);
    // Clears the cache so that the next Info() call reads the list again.
    read_ = false;
}

int NextFormNumber(const std::vector<std::string>& form_names) {
    const std::string prefix = CPrinterPapers::kFormPrefix;
    std::set<int> used;
    for (const std::string& n : form_names) {
        // The prefix is compared case-insensitively. A name that is exactly the prefix, or has
        // non-digits or more than 9 digits after it, is ignored; the 9-digit limit keeps stoi
        // within int.
        if (n.size() <= prefix.size() || strncasecmp(n.c_str(), prefix.c_str(), prefix.size()) != 0) continue;
        const std::string digits = n.substr(prefix.size());
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            digits.size() > 9)
            continue;
        if (const int v = std::stoi(digits); v > 0) used.insert(v);
    }
    const int largest = used.empty() ? 0 : *used.rbegin();
    // A set smaller than its largest value means there is a gap. For example, used {1,2,4} has
    // size 3 < 4, and the loop returns 3; used {1,2,3} gives 4.
    if (static_cast<int>(used.size()) >= largest) return largest + 1;
    for (int n = 1;; ++n)
        if (!used.count(n)) return n;
}

}  // namespace fvcore
