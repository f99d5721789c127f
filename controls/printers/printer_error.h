#pragma once
// The errors the printer objects raise: an automation error number (the
// result code is 0x800A0000 + number), the message id of FvCore's string
// table (0 for the channel's own refusals, which carry no text) and the
// message. The host-visible dispatch layer turns them into automation
// errors; the controls' printer client into its plain failure result.

#include <stdexcept>
#include <string>

namespace fvcore {

enum PrinterMessage : int {
    kMsgNotStandalone = 20201,  // "FvCore モジュールは単体で使う事はできません。"
    kMsgNoPrinterInfo = 20007,  // "ﾌﾟﾘﾝﾀの情報が取得できません。"
    kMsgLoadFailed = 20202,     // "プリンタの情報が取得できません。"
    kMsgNotSupported = 20025,   // "ﾌﾟﾘﾝﾀﾄﾞﾗｲﾊﾞがｻﾎﾟｰﾄしていません。"
    kMsgBadIndex = 20027,       // "ｲﾝﾃﾞｯｸｽが有効範囲にありません。"
    kMsgBadObject = 20006,      // "不正なｵﾌﾞｼﾞｪｸﾄが指定されました。"
    kMsgBadLength = 20040,      // "座標、幅、高さの値が不正です。"
    kMsgPrinterError = 20200,   // "プリンタエラー"
};

// The text of a message id of FvCore's string table; empty for 0.
std::string PrinterMessageText(int message_id);

class PrinterError : public std::runtime_error {
public:
    PrinterError(int number, int message_id)
        : std::runtime_error(PrinterMessageText(message_id)), number_(number), message_id_(message_id) {}
    int Number() const { return number_; }
    int MessageId() const { return message_id_; }
    unsigned ResultCode() const { return 0x800A0000u + static_cast<unsigned>(number_); }

private:
    int number_;
    int message_id_;
};

[[noreturn]] inline void Raise(int number, int message_id) { throw PrinterError(number, message_id); }

}  // namespace fvcore
