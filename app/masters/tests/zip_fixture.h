#pragma once
// A small hand-made postal dictionary in the fixture installation's
// Zip.mdb, written with the sqlite3 command-line program:
//
// - 東京都: 千代田区 (a whole-city row and 千代田), 新宿区 (新宿), 北区 (赤羽),
//   府中市 (浅間町), 御蔵島村 (only its whole-city row), 多町市 (71 codes of
//   the town area 本町);
// - 埼玉県 さいたま市北区 (宮原町), 広島県 府中市 (鵜飼町);
// - 神奈川県: 横浜市中区 (相生町, 山下町, 山下町東, 山手町, 本町, 元町),
//   鎌倉市 (扇ガ谷, 雪ノ下), 足柄下郡箱根町 (芦之湯);
// - 山形県 東村山郡山辺町: three town areas under one code, 990-0301;
// - 999-9999: 71 rows of one code;
// - the large office 163-8001 (東京都庁) in M_JIGYOSHO;
// - the edition 2009-04-30 in VER (in place of the shipped one).

#include <filesystem>
#include <string>

#include "app/masters/tests/masters_fixture.h"
#include "platform/forms/dialog_script.h"

namespace masters_test {

class ZipTest : public MastersTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path zip_mdb() const { return pf / "DataBase" / "Zip.mdb"; }
    // Runs a script on Zip.mdb with the sqlite3 program.
    std::string zip_sql(const std::string& script);

    // Closes (and counts) any dialog a test did not expect, instead of
    // waiting for a user; the tests' own scripts come first.
    platform::forms::DialogScript unexpected_dialogs;
};

}  // namespace masters_test
