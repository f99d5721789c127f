/*
 * Wraps Msg_Dialog_Show as a はい/いいえ question that yields true only for button 1.
 */
#include "app/core/messages/yes_no_question.h"

namespace orvane {

namespace {

constexpr std::int16_t kYes = 1, kNo = 2;

}  // namespace

bool Msg_Dialog_Yes(std::string_view title, std::string_view message, QWidget* target, Yes_Is yes, std::int32_t flags) {
    // Destructive questions focus いいえ (2) first, so Enter declines.
    const int focused = yes == Yes_Is::Destructive ? kNo : kYes;
    return Msg_Dialog_Show(title, message, target, flags, "はい", "いいえ", {}, focused) == kYes;
}

}  // namespace orvane
