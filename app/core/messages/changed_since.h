#pragma once
// The shop's words for a write refused because another terminal changed or
// deleted what the screen showed (or what a check had read) since.
//
// Every screen that holds a write to the rows it showed says it the same
// way: what it is, what the other terminal did, that nothing was written,
// and how to go on. `what` names the thing ("この届け先"), `verb` the
// command that was not carried out ("登録", "削除", "訂正", "保存").

#include <string>
#include <string_view>

namespace orvane {

// "{what}は、画面に表示した後に他の端末で{done}されました。
//  {verb}していません。{look_again}確かめてから{verb}してください。"
// `done` is what the other terminal did ("変更", "訂正", "登録", "削除");
// `look_again` how the clerk sees the row as it is now.
std::string Changed_Since_Message(std::string_view what, std::string_view verb, std::string_view done = "変更",
                                  std::string_view look_again = "画面を開き直して");

// Changed_Since_Message for a code the write stores, named as
// "{name}（ｺｰﾄﾞ {code}）": its row was deleted (`done`), or for a closing day
// no longer offered ("変更"), since the screen or its check found it.
std::string Code_Changed_Since_Message(std::string_view name, std::string_view code, std::string_view verb,
                                       std::string_view done = "削除", std::string_view look_again = "もう一度");

// "{what}は、画面に表示した後に他の端末で{gone}ため、{verb}できません。"
// `gone` is what took it away ("削除された", "取り消された").
std::string Gone_Since_Message(std::string_view what, std::string_view verb, std::string_view gone = "削除された");

// "{what}は、画面に表示した後に他の端末で{done}ています。": what the clerk
// meets is no longer as shown; `done` ends in "され" ("変更され").
std::string Done_Since_Message(std::string_view what, std::string_view done);

// "{what}は、画面に表示した後に他の端末で削除されています。": the delete the
// clerk asked for has already been done elsewhere.
std::string Deleted_Since_Message(std::string_view what);

}  // namespace orvane
