#include "app/masters/zip_lookup.h"

#include <exception>

#include "app/core/data/database_paths.h"
#include "app/core/messages/dialogs.h"
#include "app/core/records/zip_records.h"
#include "app/core/values/value_routines.h"
#include "app/masters/b_zip_list.h"
#include "app/masters/f_zip_popup.h"
#include "app/masters/zip_address_text.h"
#include "app/masters/zip_cities.h"

namespace orvane {

namespace db = platform::db;

namespace {

// A lookup that would overflow the candidate lists.
struct Too_Many_Candidates : std::exception {
    const char* what() const noexcept override { return "too many postal-code candidates"; }
};

// A candidate identical to one offered already (rows that differ only in
// what the dictionary cut off, such as the remarks of a town) is offered once.
void add_candidate(const std::string& zip, const std::string& addr) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(Zip_Rec.Count); ++i)
        if (Zip_Rec.Zip_List[i] == zip && Zip_Rec.Addr_List[i] == addr) return;
    if (Zip_Rec.Count >= Zip_Max_Candidates) throw Too_Many_Candidates{};
    const auto at = static_cast<std::size_t>(Zip_Rec.Count);
    Zip_Rec.Zip_List[at] = zip;
    Zip_Rec.Addr_List[at] = addr;
    ++Zip_Rec.Count;
}

// The candidate the user picks in F_Zip_Popup, starting on the first; none
// when the dialog is left with EXIT.
const std::string* chosen_from(const std::array<std::string, Zip_Max_Candidates>& list) {
    Zip_Rec.Mark_Row = 1;
    F_Zip_Popup_Show();
    if (Zip_Rec.Chosen != -1 || Zip_Rec.Count < 1 || Zip_Rec.Count > Zip_Max_Candidates) return nullptr;
    return &list[static_cast<std::size_t>(Zip_Rec.Count - 1)];
}

// The hourglass for the length of a search, off again however it ends.
class Hourglass_On {
public:
    Hourglass_On() { Hourglass(-1); }
    ~Hourglass_On() { off(); }
    Hourglass_On(const Hourglass_On&) = delete;
    Hourglass_On& operator=(const Hourglass_On&) = delete;
    void off() {
        if (on_) Hourglass(0);
        on_ = false;
    }

private:
    bool on_ = true;
};

// The town areas of the city that the address names after the city's name,
// both compared in the one width form (`typed` is the address in it).
void collect_towns(db::Database& d, const std::string& typed, const Zip_City& city) {
    db::Rows rows = d.query(
        "SELECT ZIP, MACHI, ADDR FROM M_ZIP WHERE KEN = ? AND SHI = ? AND MACHI <> '' "
        "GROUP BY ZIP, MACHI, ADDR, M ORDER BY length(MACHI) DESC, M",
        {city.KEN, city.SHI});
    for (const db::Row& r : rows) {
        if (typed.find(Zip_Match_Form(city.SHI + r.text("MACHI"))) == std::string::npos) continue;
        add_candidate(r.text("ZIP"), r.text("ADDR"));
        if (Zip_Rec.Count == 1) Zip_Rec.Mark_Row = 1;
    }
}

}  // namespace

std::string Zip_To_Addr(const Value& zip, const std::string& current) {
    const std::string code = Value_Text(zip);
    if (Is_Blank(zip) || Char_Length(code) != 8) {
        // The caller must never take the office name of an earlier lookup.
        Zip_Rec.Office_Name.clear();
        return current;
    }
    Zip_Rec_Clear();
    try {
        db::Database& d = Zip_Db();
        for (const db::Row& r : d.query("SELECT ADDR FROM M_ZIP WHERE ZIP = ?", {code}))
            add_candidate(code, r.text("ADDR"));

        if (Zip_Rec.Count == 1) return Zip_Rec.Addr_List[0];
        if (Zip_Rec.Count > 1) {
            const std::string* chosen = chosen_from(Zip_Rec.Addr_List);
            return chosen ? *chosen : current;
        }
        for (const db::Row& r : d.query("SELECT ADDR, NAME FROM M_JIGYOSHO WHERE ZIP = ? LIMIT 1", {code})) {
            Zip_Rec.Office_Name = r.text("NAME");
            return r.text("ADDR");
        }
        return current;
    } catch (const std::exception&) {
        Zip_Rec.Office_Name.clear();
        return current;
    }
}

std::string Addr_To_Zip(const Value& addr, const std::string& current) {
    const std::string address = Address_One_Line(Value_Text(addr));
    const std::size_t length = Char_Length(address);
    if (Is_Blank(Value(address)) || length < 6) return current;
    const Address_Prefecture prefecture = Prefecture_Of(address);
    if (length < prefecture.rest + 2) return current;

    try {
        Hourglass_On hourglass;
        db::Database& d = Zip_Db();
        const std::vector<Zip_City> cities = Zip_City_Find(d, address, prefecture.name);
        if (cities.empty()) return current;
        Zip_Rec_Clear();
        const std::string typed = Zip_Match_Form(address);
        for (const Zip_City& city : cities) collect_towns(d, typed, city);
        hourglass.off();

        if (Zip_Rec.Count == 1) return Zip_Rec.Zip_List[0];
        if (Zip_Rec.Count > 1) {
            const std::string* chosen = chosen_from(Zip_Rec.Zip_List);
            return chosen ? *chosen : current;
        }
        return current;
    } catch (const std::exception&) {
        return current;
    }
}

void Zip_List_Open() {
    Zip_Rec_Clear();
    (new B_Zip_List)->show_modal();
}

}  // namespace orvane
