#pragma once
// CXUserHeader: the control's one IFvDocumentHeader object. Through it a
// host gives an output document its user values (customer, document id,
// notes, a creation date); a spool-manager document stores them in its
// user header, and they can be read back from a stored document. The values
// live as long as the control, across documents.
//
// Flags can be read at any time and set (0 or 1) only while no document is
// open; the other members work only while a document is open.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/automation/dispatch.h"

namespace fv {

class CDocUserHeader;

class CXUserHeader : public platform::automation::Dispatch {
public:
    // `document_open` answers whether the owning control has a document open.
    explicit CXUserHeader(std::function<bool()> document_open);

    const platform::automation::DispatchTable& dispatch_table() const override;

    // IFvDocumentHeader
    std::int32_t Flags();
    void SetFlags(std::int32_t flags);
    std::string Customer();
    void SetCustomer(const std::string& text);
    std::string CustomerKana();
    void SetCustomerKana(const std::string& text);
    std::string DocumentID();
    void SetDocumentID(const std::string& text);
    std::string DocumentKana();
    void SetDocumentKana(const std::string& text);
    std::string Notes();
    void SetNotes(const std::string& text);
    platform::automation::Variant CreateDate();
    void SetCreateDate(const platform::automation::Variant& date);

    // At the end of a document: a spool-manager header takes the five texts,
    // and a create date other than 0 becomes the document's creation date.
    void WriteTo(CDocUserHeader& header, double& creation_date) const;
    // When a stored document is opened: the five texts of a spool-manager
    // header (not the create date).
    void ReadFrom(const CDocUserHeader& header);

private:
    void CheckDocumentOpen() const;
    std::string Get(const std::string& field) const;
    void Set(std::string& field, const std::string& text);

    std::function<bool()> document_open_;
    std::int32_t flags_ = 0;
    std::string customer_;
    std::string customer_kana_;
    std::string document_id_;
    std::string document_kana_;
    std::string notes_;
    double create_date_ = 0;
};

}  // namespace fv
