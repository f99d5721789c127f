/*
 * Keeps the process's user forms in one mutex-guarded store. AddForm and DeleteForm change the
 * list and bump a generation counter, while Forms copies the list out so callers can read it
 * without holding the lock.
 */
#include "platform/printing/forms.h"

#include <strings.h>
#include <algorithm>
#include <mutex>

namespace platform::printing {
namespace {

struct Store {
    std::mutex mutex;
    std::vector<Form> forms;
    // Codes only grow, since deleting a form never gives its code back, so a paper code stored
    // earlier cannot come to name a later form.
    int next_code = kFirstFormCode;
    int generation = 0;
};

Store& TheStore() {
    static Store store;
    return store;
}

bool SameName(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

}  // namespace

AddFormResult AddForm(const std::string& name, int width, int length) {
    if (width <= 0 || length <= 0 || name.empty()) return AddFormResult::kBadSize;
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    // The name check and the push happen under one lock, so two threads adding the same name
    // cannot both succeed.
    if (std::any_of(s.forms.begin(), s.forms.end(), [&](const Form& f) { return SameName(f.name, name); }))
        return AddFormResult::kNameExists;
    s.forms.push_back({name, width, length, s.next_code++});
    ++s.generation;
    return AddFormResult::kAdded;
}

bool DeleteForm(const std::string& name) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    const auto it = std::find_if(s.forms.begin(), s.forms.end(), [&](const Form& f) { return SameName(f.name, name); });
    if (it == s.forms.end()) return false;
    s.forms.erase(it);
    ++s.generation;
    return true;
}

int FormsGeneration() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.generation;
}

std::vector<Form> Forms() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.forms;
}

}  // namespace platform::printing
