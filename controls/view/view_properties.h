#pragma once
// The stored properties of the viewer control with their defaults, and
// their exchange with the two stored forms: a property bag (named values)
// and the binary stream (the archive's numbers and strings). Both forms
// take the properties in one order, so one exchange serves them.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/automation/property_bag.h"

namespace platform::archive {
class Archive;
}

namespace fv {

struct CViewProperties {
    static constexpr std::uint32_t kVersion = 0x20000;

    std::string DocumentPath;
    std::string WorkPath;
    std::int32_t PrintMode = 0;
    std::int32_t ViewScaleMode = 3;
    std::int32_t ViewScale = 100;
    std::int32_t ShowFormFrame = 0;
    std::uint32_t FormFrameColor = 255;
    std::int32_t ShowHardwareOffset = 0;
    std::uint32_t HardwareOffsetColor = 0xC8FFC8;
    std::int32_t ShowToolBars = 7;
    std::int32_t AutoAddForm = 1;
    std::int32_t Flags = 0;
    std::int32_t Unit = 3;  // the engine's unit id, not the folUnit value
    std::int32_t ShowStatusBar = 1;
    std::string DocumentFileName;
    // The stock property and the size the host gave (hundredths of a mm).
    std::int32_t Enabled = 1;
    std::int32_t ExtentX = 0;
    std::int32_t ExtentY = 0;
};

// One exchange of the properties, loading or saving.
class CPropExchange {
public:
    virtual ~CPropExchange() = default;
    virtual bool IsLoading() const = 0;
    virtual void ExchangeLong(std::string_view name, std::int32_t& value, std::int32_t default_value) = 0;
    virtual void ExchangeString(std::string_view name, std::string& value) = 0;
    void ExchangeColor(std::string_view name, std::uint32_t& value, std::uint32_t default_value);
};

// Over a property bag: a loaded name that is missing takes its default; a
// saved value equal to its default is left out unless all are saved.
class CBagPropExchange : public CPropExchange {
public:
    CBagPropExchange(platform::automation::PropertyBag& bag, bool loading, bool save_all)
        : bag_(bag), loading_(loading), save_all_(save_all) {}
    bool IsLoading() const override { return loading_; }
    void ExchangeLong(std::string_view name, std::int32_t& value, std::int32_t default_value) override;
    void ExchangeString(std::string_view name, std::string& value) override;

private:
    platform::automation::PropertyBag& bag_;
    bool loading_;
    bool save_all_;
};

// Over the binary stream: 32-bit little-endian numbers and archive strings,
// nameless, in order.
class CArchivePropExchange : public CPropExchange {
public:
    explicit CArchivePropExchange(platform::archive::Archive& ar);
    bool IsLoading() const override;
    void ExchangeLong(std::string_view name, std::int32_t& value, std::int32_t default_value) override;
    void ExchangeString(std::string_view name, std::string& value) override;

private:
    platform::archive::Archive& ar_;
};

// The property bag: the version, the stock property, then the properties.
void ExchangeBagProperties(CPropExchange& px, CViewProperties& properties);
// The binary stream: the version, the extent, the stock property, then the
// properties. A stream that ends early raises the archive's exception.
std::string SaveViewStream(const CViewProperties& properties);
CViewProperties LoadViewStream(std::string_view bytes);

// A stored value that no setter would accept (a range left, an unknown
// unit) goes back to its default, so a damaged store cannot put the
// control into a state it has no way out of. Answers whether one did.
bool KeepStoredValuesInRange(CViewProperties& properties);

}  // namespace fv
