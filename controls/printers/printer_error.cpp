/*
 * Maps the message ids of the printer errors to their fixed text. Any id without a case, including
 * 0, yields an empty string, which PrinterError then carries as its what() message.
 */
#include "controls/printers/printer_error.h"

namespace fvcore {

std::string PrinterMessageText(int message_id) {
    switch (message_id) {
    case kMsgNotStandalone: return "FvCore モジュールは単体で使う事はできません。";
    case kMsgNoPrinterInfo: return "ﾌﾟﾘﾝﾀの情報が取得できません。";
    case kMsgLoadFailed: return "プリンタの情報が取得できません。";
    case kMsgNotSupported: return "ﾌﾟﾘﾝﾀﾄﾞﾗｲﾊﾞがｻﾎﾟｰﾄしていません。";
    case kMsgBadIndex: return "ｲﾝﾃﾞｯｸｽが有効範囲にありません。";
    case kMsgBadObject: return "不正なｵﾌﾞｼﾞｪｸﾄが指定されました。";
    case kMsgBadLength: return "座標、幅、高さの値が不正です。";
    case kMsgPrinterError: return "プリンタエラー";
    default: return "";
    }
}

}  // namespace fvcore
