#pragma once
// The user header of an output document: the normal one, or the one of a
// document made for a spool manager, which carries the customer and the
// document's names (the members of IFvDocumentHeader of the same names).
//
// Normal record: size (12), version (1), kind (0).
// Spool-manager record: size, version (1), kind (1), flags, then the
// strings Customer, CustomerKana, DocumentID, DocumentNameKana, Notes. Its
// size field is 16 + (4 + length) of each string but DocumentID.
// User-header strings are always code page 932, whatever the document's
// text encoding.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/model/serial/archive_types.h"

namespace fv {

enum DocumentHeaderKind : std::int32_t {
    kDocumentHeaderNormal = 0,        // folDocumentHeaderNormal
    kDocumentHeaderSpoolManager = 1,  // folDocumentHeaderSpoolManager
};

class CDocUserHeader {
public:
    CDocUserHeader() = default;
    virtual ~CDocUserHeader() = default;

    // The record for a kind; null for any other kind.
    static std::unique_ptr<CDocUserHeader> Make(std::int32_t kind);

    virtual std::int32_t GetKind() const { return kDocumentHeaderNormal; }
    // The size formula of the record.
    virtual std::uint32_t GetSize() const { return 12; }
    // Writing stores the size formula; reading skips what the stored size
    // holds beyond the formula.
    virtual void Serialize(CArchive& ar);

    std::uint32_t Version = 1;

protected:
    // Size, version and kind; reading answers the stored size.
    std::uint32_t SerializeFrame(CArchive& ar);
};

class CSpoolDocUserHeader : public CDocUserHeader {
public:
    std::int32_t GetKind() const override { return kDocumentHeaderSpoolManager; }
    std::uint32_t GetSize() const override;
    void Serialize(CArchive& ar) override;

    std::uint32_t Flags = 0;
    std::string Customer;
    std::string CustomerKana;
    std::string DocumentID;
    std::string DocumentNameKana;
    std::string Notes;
};

}  // namespace fv
