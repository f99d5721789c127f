#pragma once
// What the layout routines raise for a text of an invoice that its field
// cannot show whole at a size a shop reads, before any page of the invoice
// is output: the shop's words, 「<what>が長すぎて請求書に読める大きさで
// 印刷できません。」 (お客様の住所, 伝票No.2001のお届け先の氏名).

#include <stdexcept>
#include <string_view>

namespace orvane {

class Seikyu_Text_Too_Long : public std::runtime_error {
public:
    explicit Seikyu_Text_Too_Long(std::string_view what_is_long);
};

}  // namespace orvane
