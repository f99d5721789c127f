/*
 * Backs the host's document-header object: dispatch ids 1 to 7 are bound to getter/setter pairs,
 * and the five texts and the create date are kept in members that outlive any one document. Each
 * text and date accessor first calls the document_open_ callback and raises kErrInvalidValue with
 * kMsgNoProperty when no document is open. SetFlags does the opposite and is refused while a
 * document is open. WriteTo and ReadFrom copy the texts to or from a header only after checking
 * that its kind is spool-manager.
 */
#include "engine/automation/cx_user_header.h"

#include "engine/automation/enum_mappings.h"
#include "engine/automation/object_error.h"
#include "engine/document/records/doc_user_header.h"
#include "platform/automation/dispatch_binding.h"
#include "platform/text/cp932_print.h"

namespace fv {

using platform::automation::Variant;

namespace {

// Raised by SetFlags when DocumentHeaderToInternal rejects the value, that is, for anything but 0
// or 1.
constexpr std::uint32_t kMsgUserHeaderValue = 20048;
// Raised by SetFlags while a document is open, so the flags change only between documents.
constexpr std::uint32_t kMsgUserHeaderLocked = 20049;

}  // namespace

// An empty callback counts as "no document open": the text and date accessors then always raise,
// and SetFlags is always allowed.
CXUserHeader::CXUserHeader(std::function<bool()> document_open) : document_open_(std::move(document_open)) {}

// The table is a function-local static, so it is built on the first call and shared by every
// instance; hosts bind to these dispids and names.
const platform::automation::DispatchTable& CXUserHeader::dispatch_table() const {
    using H = CXUserHeader;
    // The type library calls dispid 5 DocumentNameKana; a host that binds
    // by name finds DocumentKana only.
    static const platform::automation::DispatchTable table =
        platform::automation::TableBuilder<H>()
            .property(1, "Flags", &H::Flags, &H::SetFlags)
            .property(2, "Customer", &H::Customer, &H::SetCustomer)
            .property(3, "CustomerKana", &H::CustomerKana, &H::SetCustomerKana)
            .property(4, "DocumentID", &H::DocumentID, &H::SetDocumentID)
            .property(5, "DocumentKana", &H::DocumentKana, &H::SetDocumentKana)
            .property(6, "Notes", &H::Notes, &H::SetNotes)
            .property(7, "CreateDate", &H::CreateDate, &H::SetCreateDate)
            .build();
    return table;
}

// Raises instead of returning a status; callers go on only when it returns.
void CXUserHeader::CheckDocumentOpen() const {
    if (!document_open_ || !document_open_()) RaiseObjectError(kErrInvalidValue, kMsgNoProperty);
}

std::int32_t CXUserHeader::Flags() { return flags_; }

// The lock is checked before the value, so while a document is open even a valid 0 raises the
// locked message; the value is stored unchanged because 0 and 1 map to themselves.
void CXUserHeader::SetFlags(std::int32_t flags) {
    if (document_open_ && document_open_()) RaiseObjectError(kErrInvalidValue, kMsgUserHeaderLocked);
    if (DocumentHeaderToInternal(flags) == kNotInEnumeration) RaiseObjectError(kErrInvalidValue, kMsgUserHeaderValue);
    flags_ = flags;
}

// `field` is the member itself; the open check must pass before its copy is returned.
std::string CXUserHeader::Get(const std::string& field) const {
    CheckDocumentOpen();
    return field;
}

// The texts are stored in code page 932, as they print: a character the
// code page lacks is kept as a stand-in.
void CXUserHeader::Set(std::string& field, const std::string& text) {
    CheckDocumentOpen();
    field = platform::text::cp932_printed(text);
}

std::string CXUserHeader::Customer() { return Get(customer_); }
void CXUserHeader::SetCustomer(const std::string& text) { Set(customer_, text); }
std::string CXUserHeader::CustomerKana() { return Get(customer_kana_); }
void CXUserHeader::SetCustomerKana(const std::string& text) { Set(customer_kana_, text); }
std::string CXUserHeader::DocumentID() { return Get(document_id_); }
void CXUserHeader::SetDocumentID(const std::string& text) { Set(document_id_, text); }
std::string CXUserHeader::DocumentKana() { return Get(document_kana_); }
void CXUserHeader::SetDocumentKana(const std::string& text) { Set(document_kana_, text); }
std::string CXUserHeader::Notes() { return Get(notes_); }
void CXUserHeader::SetNotes(const std::string& text) { Set(notes_, text); }

// create_date_ is an automation date held as a double; 0 means it was never set.
Variant CXUserHeader::CreateDate() {
    CheckDocumentOpen();
    return Variant::date(create_date_);
}

// The converted date replaces the stored one; 0 makes WriteTo leave the document's own date.
void CXUserHeader::SetCreateDate(const Variant& date) {
    CheckDocumentOpen();
    create_date_ = date.to_date();
}

// A normal header carries no user values, the create date included.
void CXUserHeader::WriteTo(CDocUserHeader& header, double& creation_date) const {
    // For any other kind, neither the header nor creation_date is touched; this check is what
    // makes the static_cast below valid.
    if (header.GetKind() != kDocumentHeaderSpoolManager) return;
    auto& spool = static_cast<CSpoolDocUserHeader&>(header);
    spool.Customer = customer_;
    spool.CustomerKana = customer_kana_;
    spool.DocumentID = document_id_;
    spool.DocumentNameKana = document_kana_;
    spool.Notes = notes_;
    // With create_date_ 0 the caller's creation_date stays as it was; with 45000.5 it becomes
    // 45000.5.
    if (create_date_ != 0) creation_date = create_date_;
}

// No open check and no flags_ or create_date_: only the five texts are overwritten.
void CXUserHeader::ReadFrom(const CDocUserHeader& header) {
    if (header.GetKind() != kDocumentHeaderSpoolManager) return;
    const auto& spool = static_cast<const CSpoolDocUserHeader&>(header);
    customer_ = spool.Customer;
    customer_kana_ = spool.CustomerKana;
    document_id_ = spool.DocumentID;
    document_kana_ = spool.DocumentNameKana;
    notes_ = spool.Notes;
}

}  // namespace fv
