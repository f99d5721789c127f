/*
 * Maps engine message ids to their texts through a fixed table that is searched from the front. A
 * text holding %s or %d is a printf-style format for the arguments raised with that id.
 */
#include "engine/base/engine_strings.h"

#include <algorithm>
#include <array>
#include <utility>

namespace fv {
namespace {

// Order does not affect the lookup. If an id appeared twice, only its first entry would ever be
// found.
constexpr std::pair<std::uint32_t, std::string_view> kStrings[] = {
    {kMsgCreateDocumentFile, "Error Create Documentfile (%s)\n\n%s"},
    {kMsgOpenDocumentFile, "Error Open Documentfile(%s)\n\n%s"},
    {kMsgPageNotFound, "Error Page Not Found (Page %d)"},
    {kMsgFormNotFound, "Error Form Not Found"},
    {kMsgDocumentFormat, "Error Document Format"},
    {kMsgBadDocumentData, "Error Bad Document Data"},
    {kMsgUncompress, "Error Uncompress"},
    {kMsgCompress, "Error Compress"},
    {kMsgIllegalFormat, "Error Illigal Format"},
    {kMsgPasswordOk, "OK"},
    {kMsgPasswordCancel, "Cancel"},
    {kMsgPasswordLabel, "Password"},
    {kMsgPasswordTitle, "Folivra"},
    {kMsgPasswordError, "Password Error. Please Try Again."},
    {kMsgBitmapInfo, "ﾋﾞｯﾄﾏｯﾌﾟ情報の取得に失敗しました"},
    {kMsgDrawImageObject, "ｲﾒｰｼﾞｵﾌﾞｼﾞｪｸﾄの描画ができません"},
    {kMsgReadImageFile, "ｲﾒｰｼﾞﾌｧｲﾙの読込ができません"},
    {kMsgOpenImageFile, "ｲﾒｰｼﾞﾌｧｲﾙが開けません"},
    {kMsgOverflow, "ｵｰﾊﾞｰﾌﾛｰもしくはｱﾝﾀﾞｰﾌﾛｰが発生しました。"},
    {kMsgFormUrl, "URLのﾌｫｰﾑを読み込めません: %s"},
    {kMsgUnexpectedFileFormat, "予期しないﾌｧｲﾙ形式です。"},
};

}  // namespace

std::string_view LoadEngineString(std::uint32_t id) {
    const auto* it =
        std::find_if(std::begin(kStrings), std::end(kStrings), [id](const auto& s) { return s.first == id; });
    // The views point into string literals, so they stay valid for the life of the program. An id
    // that is not in the table gives an empty view.
    return it == std::end(kStrings) ? std::string_view{} : it->second;
}

}  // namespace fv
