/*
 * Maps the drawing control's message ids to their texts through one constant table kept in
 * ascending id order and searched by binary search. The returned views point into string literals,
 * so they stay valid for the whole program and need no copy.
 */
#include "engine/automation/automation_strings.h"

#include <algorithm>
#include <array>
#include <utility>

namespace fv {

namespace {

// The address of the page from which the optional modules are fetched; the
// installation names none, so the message's second line starts with its
// instruction.
#define MODULE_DOWNLOAD_LINE "から最新のﾓｼﾞｭｰﾙを取得して下さい。"

// Entries must stay sorted by ascending id with each id present once, because the lookup uses
// lower_bound; an entry out of order can make its own and neighbouring ids answer empty. The ids
// have gaps (20002, 20013, 20020, 20023 and more), and different ids may share a text, as 20022
// and 21001 do.
constexpr std::pair<std::uint32_t, std::string_view> kStrings[] = {
    {20000, "ﾌｫｰﾑﾌｧｲﾙにｱｸｾｽできません。"},
    {20001, "不正なﾌｫｰﾑﾌｧｲﾙが指定されました。"},
    {20003, "有効なﾌﾟﾛﾊﾟﾃｨではありません。"},
    {20004, "hDC を変更する事はできません。"},
    {20005, "値が不正です。(hDC)"},
    {20006, "不正なｵﾌﾞｼﾞｪｸﾄが指定されました。"},
    {20007, "ﾌﾟﾘﾝﾀの情報が取得できません。"},
    {20008, "ｸﾛｰｽﾞされているﾌｫｰﾑに対してｱｸｾｽしようとしました。"},
    {20009, "文字列に対して NULL が指定されています。"},
    {20010, "値が不正です。(Direction)"},
    {20011, "値が不正です。(Unit)"},
    {20012, "値が不正です。(Orientation)"},
    {20014, "値が不正です。(LineStyle)"},
    {20015, "値が不正です。(FillPattern)"},
    {20016, "ﾌｫｰﾑﾌｧｲﾙが見つかりません。"},
    {20017, "ｵﾌﾞｼﾞｪｸﾄは単独で使用する事ができません。"},
    {20018, "不正なﾌｫﾝﾄ名が指定されました。"},
    {20019, "値が不正です。(CharacterRatio)"},
    {20021, "値が不正です。（UnderLine もしくは DeleteLine）"},
    {20022, "値が不正です。(AdjustType)"},
    {20024, "値が不正です。(Angle)"},
    {20025, "ﾌﾟﾘﾝﾀﾄﾞﾗｲﾊﾞがｻﾎﾟｰﾄしていません。"},
    {20026, "値が不正です。(PaperSize)"},
    {20027, "ｲﾝﾃﾞｯｸｽが有効範囲にありません。"},
    {20028, "値が不正です。(ArcType)"},
    {20029, "ｱｸﾃｨﾌﾞﾚｲﾔがLPﾓｰﾄﾞです。"},
    {20030, "ｲﾒｰｼﾞﾌｧｲﾙが見つかりません。"},
    {20031, "ｲﾒｰｼﾞﾌｧｲﾙにｱｸｾｽできません。"},
    {20032, "これ以上描画順を変更する事ができません。"},
    {20033, "値が不正です。(BarcodeType)"},
    {20034, "ﾊﾞｰｺｰﾄﾞﾃﾞｰﾀの文字数が不正です。"},
    {20035, "ﾊﾞｰｺｰﾄﾞﾃﾞｰﾀに不正な文字が含まれています。"},
    {20036, "不正な色の値が指定されました。"},
    {20038, "値が不正です。(PolyType)"},
    {20039, "値が不正です。(Alignment)"},
    {20040, "座標、幅、高さの値が不正です。"},
    {20041, "値が不正です。(BarWidth)"},
    {20042, "値が不正です。(ReplaceCharacter)"},
    {20043, "文字の高さ、幅が不正です。"},
    {20044, "未対応形式のｲﾒｰｼﾞﾌｧｲﾙが指定されました。"},
    {20045, "Printer は変更できません。"},
    {20046, "値が不正です。(Text)"},
    {20047, "必要なコンポーネント(FvCore.dll)が正しくインストールされていません。"},
    {20048, "値が不正です。(UserHeader)"},
    {20049, "ﾕｰｻﾞ定義ﾍｯﾀﾞﾌﾗｸﾞは変更できません。"},
    {20050, "値が不正です。(VerticalAlignment)"},
    {20051, "値が不正です。(StartAngle)"},
    {20052, "値が不正です。(EndAngle)"},
    {20053, "編集子が正しくありません。"},
    {21000, "ｵﾌﾟｼｮﾝに必要なﾓｼﾞｭｰﾙが存在しないか、ﾓｼﾞｭｰﾙが古いﾊﾞｰｼﾞｮﾝです。\n" MODULE_DOWNLOAD_LINE},
    {21001, "値が不正です。(AdjustType)"},
    {21002, "値が不正です。(EccSelect)"},
    {21003, "値が不正です。(EccLevel)"},
    {21004, "値が不正です。(ElementWidth)"},
    {21005, "値が不正です。(ElementHeight)"},
    {21006, "型もしくは値が不正です。(Data)"},
    {21007, "値が不正です。(DataType)"},
    {21008, "指定されたﾌｧｲﾙにｱｸｾｽできないか、ﾌｧｲﾙ中のﾃﾞｰﾀ不正です。"},
    {21009, "値が不正です。(ChildName)"},
    {21010, "このﾒｿｯﾄﾞは使用できません。"},
    {21011, "ﾏｸﾛPDFに追加できません。(FvPdf417.AddChild)"},
    {21012, "ﾏｸﾛPDFから削除できません。(FvPdf417.RemoveChild)"},
    {21013, "ﾏｸﾛPDFから削除できません。(FvPdf417.RemoveAllChild)"},
    {21014, "その名前は既に追加されています。(AddChild)"},
    {21015, "その名前は追加されていません。(RemoveChild)"},
    {21016, "すでに他のﾏｸﾛPDFに追加されています。(AddChild)"},
    {21017, "データを振り分けられません。(Data)"},
    {21018, "値が不正です。(Flip)"},
    {21019, "値が不正です。(FileID)"},
    {21020, "値が不正です。(FileName)"},
    {21021, "値が不正です。(AddressID)"},
    {21022, "値が不正です。(SenderID)"},
    {21023, "値が不正です。(ModuleColumns)"},
    {21024, "値が不正です。(ModuleRows)"},
    {21025, "値が不正です。(ModuleAspect)"},
    {21026, "ファイル名が指定されていません。"},
    {21027, "値が不正です。(CellHeight)"},
    {21028, "値が不正です。(CellWidth)"},
    {21029, "値が不正です。(AspectHeight)"},
    {21030, "分割QRｵﾌﾞｼﾞｪｸﾄに追加できません｡(FvQR.AddChild)"},
    {21031, "分割QRｵﾌﾞｼﾞｪｸﾄから削除できません。(FvQR.RemoveChild)"},
    {21032, "分割数は16までです。(FvQR)"},
    {21033, "値が不正です。（PolyType）"},
    {21034, "値が不正です。（FigureType）"},
    {21035, "頂点が設定されていません。（DrawFvPolygon）"},
    {21036, "ﾊﾟｽﾜｰﾄﾞが正しくありません。"},
    {21037, "値が不正です。(StartArrowType)"},
    {21038, "値が不正です。(EndArrowType)"},
    {21039, "値が不正です。(StartArrowExtent)"},
    {21040, "値が不正です。(EndArrowExtent)"},
    {21041, "値が不正です。(StartArrowLength)"},
    {21042, "値が不正です。(EndArrowLength)"},
    {21043, "値が不正です。(TextEffects)"},
    {21044, "ﾊﾟｽが不正です。"},
    {21045, "値が不正です。(AspectWidth)"},
    {21046, "値が不正です。(CorrectWidth)"},
    {21047, "値が不正です。(CorrectHeight)"},
    {21048, "値が不正です。(RatioWidth)"},
    {21049, "値が不正です。(RatioHeight)"},
};

}  // namespace

// Finds the first entry whose id is not below `id` and accepts it only on an exact match: 20000
// hits the first entry, 20002 lands on 20003 and answers empty, and any id above 21049 reaches the
// end and answers empty too.
std::string_view LoadAutomationString(std::uint32_t id) {
    // std::end gives one past the last entry, which is what lower_bound returns when every id in
    // the table is smaller.
    const auto* end = std::end(kStrings);
    const auto* it = std::lower_bound(std::begin(kStrings), end, id,
                                      [](const auto& entry, std::uint32_t key) { return entry.first < key; });
    // Callers get an empty view, not an error, for any id that the table does not list.
    return it != end && it->first == id ? it->second : std::string_view();
}

}  // namespace fv
