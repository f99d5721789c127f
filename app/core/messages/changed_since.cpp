/*
 * Assembles the conflict messages from the caller's words around one shared opening, since_shown.
 * Each variant therefore begins by naming the thing and saying that another terminal acted after
 * it was shown.
 */
#include "app/core/messages/changed_since.h"

namespace orvane {

namespace {

std::string since_shown(std::string_view what) { return std::string(what) + "は、画面に表示した後に他の端末で"; }

}  // namespace

std::string Changed_Since_Message(std::string_view what, std::string_view verb, std::string_view done,
                                  std::string_view look_again) {
    // The verb is copied once because the message uses it twice.
    const std::string v(verb);
    return since_shown(what) + std::string(done) + "されました。\n" + v + "していません。" + std::string(look_again) +
           "確かめてから" + v + "してください。";
}

std::string Code_Changed_Since_Message(std::string_view name, std::string_view code, std::string_view verb,
                                       std::string_view done, std::string_view look_again) {
    // With name "届け先", code "12" and the defaults, the text begins "届け先（ｺｰﾄﾞ
    // 12）は、画面に表示した後に他の端末で削除されました。"
    return Changed_Since_Message(std::string(name) + "（ｺｰﾄﾞ " + std::string(code) + "）", verb, done, look_again);
}

std::string Gone_Since_Message(std::string_view what, std::string_view verb, std::string_view gone) {
    return since_shown(what) + std::string(gone) + "ため、" + std::string(verb) + "できません。";
}

std::string Done_Since_Message(std::string_view what, std::string_view done) {
    return since_shown(what) + std::string(done) + "ています。";
}

std::string Deleted_Since_Message(std::string_view what) { return Done_Since_Message(what, "削除され"); }

}  // namespace orvane
