/*
 * Maps a result code of the drawing control to its fixed Japanese message by a linear search of a
 * table of code and text pairs. A code without an entry is logged and gets one fixed text.
 */
#include "app/core/reports/report_error_text.h"

#include <array>
#include <utility>

#include "platform/log/log.h"

namespace orvane {

namespace {

// The codes run from 0 down to -22 without -6, so -6, like any code outside the table, reads
// "(Err=0)".
constexpr std::array<std::pair<std::int32_t, const char*>, 22> Texts = {{
    {0, "正常終了"},
    {-1, "フォリブラドキュメントファイル未オープン"},
    {-2, "フォリブラドキュメントファイルオープン済み"},
    {-3, "フォリブラドキュメントファイルオープンエラー"},
    {-4, "フォリブラドキュメントファイルライトエラー"},
    {-5, "フォリブラドキュメントファイルリードエラー"},
    {-7, "プリンタ出力指定済みです"},
    {-8, "デバイスコンテキストが無効です"},
    {-9, "プリンタがインストールされていません"},
    {-10, "指定されたプリンタが見つかりません"},
    {-11, "プリンタデバイスコンテキスト作成に失敗しました"},
    {-12, "プリンタ開始指定がありません"},
    {-13, "ページ開始処理エラー"},
    {-14, "ページ終了処理エラー"},
    {-15, "印刷JOB終了処理エラー"},
    {-16, "フォリブラドキュメントファイル作成エラー"},
    {-17, "OLE オブジェクトの描画に失敗しました"},
    {-18, "プリンタ制御が正常に行われませんでした"},
    {-19, "プリンタ制御エラー"},
    {-20, "描画オブジェクトの描画に失敗しました"},
    {-21, "フォームのサイズが印刷可能な範囲内でありません"},
    {-22, "用紙登録の権限がありません"},
}};

}  // namespace

std::string Report_Error_Text(std::int32_t code) {
    for (const auto& [known, text] : Texts)
        if (known == code) return text;
    // No run-time error is ever pending here: the number is 0 and the
    // description empty.
    platform::log::write("report", "a report result without a text of its own: " + std::to_string(code));
    // The code itself reaches only the log; the caller always gets the same text for every unknown
    // code.
    return "(Err=0)";
}

}  // namespace orvane
