/*
 * Keeps the viewer's texts in a static table keyed by string id, each entry holding a Japanese and
 * an English text. The language comes from an atomic override set by SetViewerLanguage, or, while
 * that holds -1, from the default QLocale, which is checked on each call. ViewText chooses one of
 * two texts and falls back to Japanese when the English text is empty. LoadViewString looks up the
 * table through ViewText, and FormatViewString fills the looked-up text printf-style.
 */
#include "controls/view/view_strings.h"

#include <QLocale>
#include <atomic>
#include <unordered_map>

#include "engine/base/printf_format.h"

namespace fv {
namespace {

// Views into string literals, so the table holds no copies.
struct Texts {
    std::string_view japanese;
    std::string_view english;
};

// Command strings hold the status-bar prompt and, after a line break, the
// tool tip.
const std::unordered_map<std::uint32_t, Texts>& Table() {
    // Built once on first use; C++ makes this initialisation thread-safe. Entries such as 20106
    // and 57608 have an empty English text, so they show in Japanese in both languages.
    static const std::unordered_map<std::uint32_t, Texts> table = {
        {1, {"Folivra FvView Control", "Folivra FvView Control"}},
        {2, {"Folivra FvView Property Page", "Folivra FvView Property Page"}},
        {3, {"Folivra FvView Display Property Page", "Folivra FvView Display Property Page"}},
        {200, {"制御", "Control"}},
        {201, {"メイン", "Main"}},
        {202, {"スケール", "Scale"}},
        {203, {"ページ", "Page"}},
        {204, {"表示", "Display"}},
        {205, {"ﾄﾞｷｭﾒﾝﾄﾌｧｲﾙ格納ﾃﾞｨﾚｸﾘの指定", "Set Document File Directory"}},
        {206, {"作業ﾃﾞｨﾚｸﾘの指定", "Set Working Directory"}},
        {500, {"オープンしていません", "Closed"}},
        {501, {"オープンエラー", "Error: File Open"}},
        {502, {"ダウンロード中 %d%%", "Downloading %d%%"}},
        {503, {"ダウンロードの準備中", "Preparing to Download"}},
        {504, {" %d/ %dページ", "Page %d/ %d"}},
        {505, {"縦", "Vertical"}},
        {506, {"横", "Horizontal"}},
        {20000, {"指定されたページは存在しません", "No Such a page"}},
        {20001, {"フォリブラドキュメントがオープンされていません", "Folivra Document file is not opened"}},
        {20002, {"フォリブラドキュメントが開けません", "Can't open the Folivra Document file."}},
        {20003,
         {"必要なコンポーネント(FvCore.dll)が正しくインストールされていません。",
          "Required Component (FvCore.dll) has not been installed."}},
        {20006, {"不正なｵﾌﾞｼﾞｪｸﾄが指定されました。", "Invalid Object."}},
        {20011, {"値が不正です。(Unit)", "Invalid value (Unit)"}},
        {20100, {"値が不正です。(PrintMode)", "Invalid value. (PrintMode)"}},
        {20101, {"値が不正です。(ViewScaleMode)", "Invalid value. (ViewScaleMode)"}},
        {20102, {"値が不正です。(ViewScale)", "Invalid value. (ViewScale)"}},
        {20103, {"印刷対象ページがありません。", "No printable page."}},
        {20104, {"印刷中にエラーが発生しました。", "Error: while printing."}},
        {20105, {"出力先のプリンタが無効です。", "Invalid Printer."}},
        {20106, {"プリンタがひとつもインストールされていません。", ""}},
        {22013, {"キャンセル", "Cancel"}},
        {22017, {"検索中", "Finding"}},
        {25000, {"用紙情報登録エラー", "Paper Information Registration Error"}},
        {57608, {"見つかりませんでした。", ""}},
        {57609, {"ファイルオープンに失敗しました。", "File open failed."}},
        {57610, {"ファイルの読込みに失敗しました。", "File read failed."}},
        {57611, {"パスワードが違います。", "Password attestation failed."}},
        {57606, {"プリンタ/印刷設定の変更\nプリンタの設定", "Printer Setup\nPrinter Setup"}},
        {57607, {"ドキュメントを印刷\n印刷", "Print Document\nPrint"}},
        {32782, {"先頭ページを表示\n先頭ページ", "Show Top Page\nTop Page"}},
        {32783, {"前ページを表示\n前ページ", "Show Previous Page\nPrevious Page"}},
        {32784, {"次ページを表示\n次ページ", "Show Next Page\nNext Page"}},
        {32785, {"最終ページを表示\n最終ページ", "Show Last Page\nLast Page"}},
        {32795, {"画面サイズの縦に合わせてドキュメントを表示\n縦に合わせる", "Justify to the Display Height"}},
        {32796, {"画面サイズの横に合わせてドキュメントを表示\n横に合わせる", "Justify to the Display Width"}},
        {32797, {"画面サイズに合うようにドキュメントを表示\n画面サイズに合わせる", "Justify to the Display Size"}},
    };
    return table;
}

// The host program's language: the system's, unless the host chose its own
// (a Japanese program on a machine set to another language).
ViewerLanguage HostLanguage() {
    // Only Japanese gives kJapanese; every other locale language gives kEnglish.
    return QLocale().language() == QLocale::Japanese ? ViewerLanguage::kJapanese : ViewerLanguage::kEnglish;
}

// -1 means follow the host; any other value is a ViewerLanguage cast to int.
std::atomic<int> chosen_language{-1};

}  // namespace

ViewerLanguage GetViewerLanguage() {
    const int chosen = chosen_language.load();
    return chosen < 0 ? HostLanguage() : static_cast<ViewerLanguage>(chosen);
}

void SetViewerLanguage(ViewerLanguage language) { chosen_language = static_cast<int>(language); }

void FollowHostLanguage() { chosen_language = -1; }

std::string_view ViewText(std::string_view japanese, std::string_view english) {
    // An empty English text means the Japanese one is used even when English is chosen.
    return GetViewerLanguage() == ViewerLanguage::kEnglish && !english.empty() ? english : japanese;
}

std::string LoadViewString(std::uint32_t id) {
    const auto found = Table().find(id);
    // An unknown id gives an empty string, which FormatViewString then formats to an empty string.
    if (found == Table().end()) return {};
    return std::string(ViewText(found->second.japanese, found->second.english));
}

// For example, kStrPageOfPages with 3 and 10 gives "Page 3/ 10" in English, and 502 with 40 gives
// "Downloading 40%".
std::string FormatViewString(std::uint32_t id, long first, long second) {
    const auto args = MakeFormatArgs(first, second);
    return FormatPrintf(LoadViewString(id), args);
}

}  // namespace fv
