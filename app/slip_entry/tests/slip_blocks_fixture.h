#pragma once
// The slip screen over a fixture of customers, destinations and a small
// postal dictionary, for the terms, relay, address-block and telephone
// scenarios.

#include "slip_fixture.h"

#include "app/core/data/database_paths.h"
#include "app/core/schema/database_files.h"

namespace slip_fixture {

class Slip_Blocks : public Slip_Screen {
protected:
    void Seed(platform::db::Database& data) override {
        // Customers: a credit customer, a cash customer, two with the same
        // number, and one whose codes have no rows in their masters.
        data.execute(
            "INSERT INTO M_TOKUISAKI (TSCD, TSNAME, TSZIP, TSADDR, TSTEL1, TSTEL2, TSTEL3, KSHOHO, SKHOHO, KZHOHO, "
            "SIME, COMMENT) VALUES "
            "(1, '青木商事', '150-0001', '東京都渋谷区神宮前1-1', '03', '1234', '5678', 1, 1, 1, 25, '月末締'), "
            "(2, '馬場太郎', '231-0001', '横浜市中区新港1', '045', '222', '3333', 0, 0, 0, 0, NULL), "
            "(3, '千葉一郎', '', '大阪市北区1', '06', '777', '8888', 1, 0, 0, 10, NULL), "
            "(4, '千葉次郎', '', '大阪市北区2', '06', '777', '8888', 1, 0, 0, 10, NULL), "
            "(5, '迷子花店', '', '', '011', '111', '1111', 7, 0, 0, 77, NULL)");
        data.execute(
            "INSERT INTO M_TODOKE (TDCD, TDNAME, TDZIP, TDADDR, TDTEL1, TDTEL2, TDTEL3, TDBIKO) VALUES "
            "(10, '山田花子', '100-0001', '東京都千代田区千代田1', '03', '5555', '0001', 'リボン付き'), "
            "(11, '山本一郎', '100-0002', '東京都千代田区皇居外苑2', '03', '5555', '0002', ''), "
            "(12, '田中和子', '251-0001', '藤沢市西富1', '0466', '22', '1000', '50%引き')");
        // Closing day 15 is not offered.
        data.execute(R"(UPDATE M_SIME SET "CHECK" = 0 WHERE SIME = 15)");

        orvane::Zip_Mdb_Path = (dir / "Zip.mdb").string();
        orvane::schema::create_database_file(orvane::schema::DatabaseFile::Zip, orvane::Zip_Mdb_Path);
        platform::db::Database zip(orvane::Zip_Mdb_Path);
        zip.execute(
            "INSERT INTO M_ZIP (ZIP, KEN, SHI, MACHI, ADDR) VALUES "
            "('100-0001', '東京都', '千代田区', '千代田', '東京都千代田区千代田')");
        zip.execute(
            "INSERT INTO M_JIGYOSHO (ZIP, ADDR, NAME) VALUES ('100-8994', '東京都中央区八重洲一丁目', '東京中央郵便局')");
    }
};

}  // namespace slip_fixture
