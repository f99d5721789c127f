#pragma once
// The customer's fields as the two customer screens lay them out: captions
// in a column on the left (red for required fields), fields beside them,
// the code fields of the terms with their sunken name boxes, the postal
// code's search button and the telephone number in three parts.

#include <QLabel>
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace platform::forms {
class PictureButton;
}

namespace orvane {

class In_Numeric;
class InText;
class InText_Multi;

namespace customer_fields {

// Twips.
inline constexpr int Caption_Left = 120, Caption_Width = 1000;
inline constexpr int Field_Left = 1200;
inline constexpr int Row_Height = 330;

}  // namespace customer_fields

// The postal code with its search button, the address and the telephone.
struct Customer_Address_Fields {
    InText* In_TSZIP = nullptr;
    platform::forms::PictureButton* TZsrc = nullptr;
    InText_Multi* In_TSADDR = nullptr;
    std::array<In_Numeric*, 3> In_TSTEL{};
};

// The collection method, billing method, the hidden tax method beside the
// billing method, and the closing day, each with its name box.
struct Customer_Terms_Fields {
    std::pair<In_Numeric*, QLabel*> KSHOHO, SKHOHO, KZHOHO, SIME;
};

class Customer_Fields {
public:
    // On `screen`; the multi-line fields `multi_width` wide, the code names
    // `name_width`.
    Customer_Fields(QWidget* screen, int multi_width, int name_width);

    QLabel* Caption(std::string_view text, int top, bool required = false, const char* name = nullptr) const;
    In_Numeric* Numeric(const char* name, int left, int top, int width, int digits) const;
    InText* Text(const char* name, int top, int width, int characters, std::int16_t ime) const;
    // Hiragana, up to 120 characters.
    InText_Multi* Multi(const char* name, int top, int height = 570) const;
    // The sunken box beside a code field that shows the code's name.
    QLabel* Name_Box(const char* name, int top) const;
    // A required code field under `title` with its name box.
    std::pair<In_Numeric*, QLabel*> Code(const char* name, const char* label_name, const char* title, int top,
                                         int digits) const;
    // The postal code's search button "検" beside the postal code at `top`.
    platform::forms::PictureButton* Zip_Search(int top) const;
    // The telephone number's three parts at `top`, joined by dashes.
    std::array<In_Numeric*, 3> Telephone(int top, const std::array<const char*, 3>& names) const;

    // The address rows under their captions (the telephone's caption is
    // spelt differently on the two screens).
    Customer_Address_Fields Address(int zip_top, int address_top, int telephone_top,
                                    std::string_view telephone_caption) const;
    // The terms from `top`, a row `step` apart; the tax method is kept out
    // of sight in the billing method's row.
    Customer_Terms_Fields Terms(int top, int step) const;

private:
    QWidget* screen_;
    int multi_width_, name_width_;
};

}  // namespace orvane
