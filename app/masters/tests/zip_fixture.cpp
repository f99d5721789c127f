/*
 * Sets up and tears down the postal-code tests over a hand-made Zip.mdb. SetUp runs the base
 * masters setup, writes kDictionary into Zip.mdb with the sqlite3 program, and initialises the
 * colour table. TearDown first fails the test if any dialog went unanswered. It then clears
 * Zip_Rec, the remembered cities and System_Rec before the base teardown, so nothing one test
 * looked up or set is seen by the next. zip_sql is the one way scripts reach the file, and it
 * always closes the program's databases before the outside program runs.
 */
#include "app/masters/tests/zip_fixture.h"

#include "app/core/program/settings.h"
#include "app/core/records/system_records.h"
#include "app/core/records/zip_records.h"
#include "app/masters/zip_cities.h"

namespace masters_test {

namespace {

// ZIP, KEN, SHI, MACHI, ADDR, S (city reading), M (town reading), K.
constexpr const char* kDictionary = R"(
INSERT INTO M_ZIP (ZIP, KEN, SHI, MACHI, ADDR, S, M, K) VALUES
 ('100-0000', '東京都', '千代田区', '', '東京都千代田区', 'ﾁﾖﾀﾞｸ', '', ''),
 ('100-0001', '東京都', '千代田区', '千代田', '東京都千代田区千代田', 'ﾁﾖﾀﾞｸ', 'ﾁﾖﾀﾞ', 'ﾁ'),
 ('160-0022', '東京都', '新宿区', '新宿', '東京都新宿区新宿', 'ｼﾝｼﾞｭｸｸ', 'ｼﾝｼﾞｭｸ', 'ｼ'),
 ('115-0045', '東京都', '北区', '赤羽', '東京都北区赤羽', 'ｷﾀｸ', 'ｱｶﾊﾞﾈ', 'ｱ'),
 ('183-0001', '東京都', '府中市', '浅間町', '東京都府中市浅間町', 'ﾌﾁｭｳｼ', 'ｾﾝｹﾞﾝﾁｮｳ', 'ｾ'),
 ('100-1301', '東京都', '御蔵島村', '', '東京都御蔵島村', 'ﾐｸﾗｼﾞﾏﾑﾗ', '', ''),
 ('331-0812', '埼玉県', 'さいたま市北区', '宮原町', '埼玉県さいたま市北区宮原町', 'ｻｲﾀﾏｼｷﾀｸ', 'ﾐﾔﾊﾗﾁｮｳ', 'ﾐ'),
 ('726-0002', '広島県', '府中市', '鵜飼町', '広島県府中市鵜飼町', 'ﾌﾁｭｳｼ', 'ｳｶｲﾁｮｳ', 'ｳ'),
 ('231-0025', '神奈川県', '横浜市中区', '相生町', '神奈川県横浜市中区相生町', 'ﾖｺﾊﾏｼﾅｶｸ', 'ｱｲｵｲﾁｮｳ', 'ｱ'),
 ('231-0023', '神奈川県', '横浜市中区', '山下町', '神奈川県横浜市中区山下町', 'ﾖｺﾊﾏｼﾅｶｸ', 'ﾔﾏｼﾀﾁｮｳ', 'ﾔ'),
 ('231-0099', '神奈川県', '横浜市中区', '山下町東', '神奈川県横浜市中区山下町東', 'ﾖｺﾊﾏｼﾅｶｸ', 'ﾔﾏｼﾀﾁｮｳﾋｶﾞｼ', 'ﾔ'),
 ('231-0862', '神奈川県', '横浜市中区', '山手町', '神奈川県横浜市中区山手町', 'ﾖｺﾊﾏｼﾅｶｸ', 'ﾔﾏﾃﾁｮｳ', 'ﾔ'),
 ('231-0005', '神奈川県', '横浜市中区', '本町', '神奈川県横浜市中区本町', 'ﾖｺﾊﾏｼﾅｶｸ', 'ﾎﾝﾁｮｳ', 'ﾎ'),
 ('231-0861', '神奈川県', '横浜市中区', '元町', '神奈川県横浜市中区元町', 'ﾖｺﾊﾏｼﾅｶｸ', 'ﾓﾄﾏﾁ', 'ﾓ'),
 ('248-0011', '神奈川県', '鎌倉市', '扇ガ谷', '神奈川県鎌倉市扇ガ谷', 'ｶﾏｸﾗｼ', 'ｵｳｷﾞｶﾞﾔﾂ', 'ｵ'),
 ('248-0005', '神奈川県', '鎌倉市', '雪ノ下', '神奈川県鎌倉市雪ノ下', 'ｶﾏｸﾗｼ', 'ﾕｷﾉｼﾀ', 'ﾕ'),
 ('250-0523', '神奈川県', '足柄下郡箱根町', '芦之湯', '神奈川県足柄下郡箱根町芦之湯', 'ｱｼｶﾞﾗｼﾓｸﾞﾝﾊｺﾈﾏﾁ', 'ｱｼﾉﾕ', 'ｱ'),
 ('990-0301', '山形県', '東村山郡山辺町', '大寺', '山形県東村山郡山辺町大寺', 'ﾋｶﾞｼﾑﾗﾔﾏｸﾞﾝﾔﾏﾉﾍﾞﾏﾁ', 'ｵｵﾃﾞﾗ', 'ｵ'),
 ('990-0301', '山形県', '東村山郡山辺町', '北山', '山形県東村山郡山辺町北山', 'ﾋｶﾞｼﾑﾗﾔﾏｸﾞﾝﾔﾏﾉﾍﾞﾏﾁ', 'ｷﾀﾔﾏ', 'ｷ'),
 ('990-0301', '山形県', '東村山郡山辺町', '畑谷', '山形県東村山郡山辺町畑谷', 'ﾋｶﾞｼﾑﾗﾔﾏｸﾞﾝﾔﾏﾉﾍﾞﾏﾁ', 'ﾊﾀﾔ', 'ﾊ');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 71)
INSERT INTO M_ZIP (ZIP, KEN, SHI, MACHI, ADDR, S, M, K)
 SELECT '999-9999', '北海道', '大量郡大量町', '字' || i, '北海道大量郡大量町字' || i, 'ﾀｲﾘｮｳ', 'ｱｻﾞ', 'ｱ' FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 71)
INSERT INTO M_ZIP (ZIP, KEN, SHI, MACHI, ADDR, S, M, K)
 SELECT printf('200-%04d', i), '東京都', '多町市', '本町', '東京都多町市本町', 'ﾀﾏﾁｼ', 'ﾎﾝﾁｮｳ', 'ﾎ' FROM n;
INSERT INTO M_JIGYOSHO (ZIP, ADDR, NAME) VALUES
 ('163-8001', '東京都新宿区西新宿２丁目８－１', '東京都庁'),
 ('163-8001', '東京都新宿区西新宿２丁目８－２', '東京都庁第二');
UPDATE VER SET Version = '2009-04-30 00:00:00';
)";

}  // namespace

// zip_mdb() lies under pf, so the base setup runs before anything is written into the dictionary.
void ZipTest::SetUp() {
    MastersTest::SetUp();
    // The two recursive inserts add 71 rows of 999-9999 and the 71 codes 200-0001 to 200-0071 for
    // 多町市本町. Added to the 20 listed rows, that makes the 162 rows the upgrade test counts.
    zip_sql(kDictionary);
    orvane::Color_Table_Init();
}

void ZipTest::TearDown() {
    // unexpected_dialogs closes any dialog no test script answered and counts it; a nonzero count
    // fails the test here instead of leaving it waiting for a user.
    EXPECT_EQ(unexpected_dialogs.unanswered(), 0u) << "a dialog opened that the test did not answer";
    orvane::Zip_Rec_Clear();
    // Cities remembered from this test's dictionary would otherwise be searched by the next test,
    // whose Zip.mdb is rebuilt from kDictionary.
    orvane::Zip_Cities_Forget();
    orvane::System_Rec = orvane::System_Record{};
    MastersTest::TearDown();
}

// The program's own connections are closed before the sqlite3 program touches the file. The
// returned text is that program's output, which tests compare line by line, such as index names
// each followed by a newline.
std::string ZipTest::zip_sql(const std::string& script) {
    orvane::Close_Databases();
    return sql(zip_mdb(), script);
}

}  // namespace masters_test
