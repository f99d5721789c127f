#pragma once
// The queries of the code lists: each gives the master's codes as CD and
// their names as NM. Relay slips offer only the kinds and usages marked
// for the relay network (JFLG).

#include <string_view>

namespace orvane::code_list_queries {

inline constexpr std::string_view Urkbn = "SELECT M_URKBN.URKBN AS CD, M_URKBN.URKBNNM AS NM FROM M_URKBN;";
inline constexpr std::string_view Kshoho = "SELECT M_KSHOHO.KSHOHO AS CD, M_KSHOHO.KSHOHONM AS NM FROM M_KSHOHO;";
inline constexpr std::string_view Skhoho = "SELECT M_SKHOHO.SKHOHO AS CD, M_SKHOHO.SKHOHONM AS NM FROM M_SKHOHO;";
inline constexpr std::string_view Sime =
    R"(SELECT M_SIME.SIME AS CD, M_SIME.BIKO AS NM FROM M_SIME WHERE "CHECK" <> 0;)";
inline constexpr std::string_view Hinshu =
    "SELECT M_HINSHU.HINSHU AS CD, M_HINSHU.HINSHUNM AS NM FROM M_HINSHU ORDER BY M_HINSHU.HINSHU;";
inline constexpr std::string_view Hinshu_Relay =
    "SELECT M_HINSHU.HINSHU AS CD, M_HINSHU.HINSHUNM AS NM FROM M_HINSHU WHERE JFLG <> 0 ORDER BY M_HINSHU.HINSHU;";
inline constexpr std::string_view Yoto =
    "SELECT M_YOTO.YOTO AS CD, M_YOTO.YOTONM AS NM FROM M_YOTO ORDER BY M_YOTO.YOTO;";
inline constexpr std::string_view Yoto_Relay =
    "SELECT M_YOTO.YOTO AS CD, M_YOTO.YOTONM AS NM FROM M_YOTO WHERE JFLG <> 0 ORDER BY M_YOTO.YOTO;";
inline constexpr std::string_view Tani =
    "SELECT M_TANI.TANI AS CD, M_TANI.TANINM AS NM FROM M_TANI ORDER BY M_TANI.TANI;";
inline constexpr std::string_view Shohin =
    "SELECT M_SHOHIN.SHCD AS CD, M_SHOHIN.SHNAME AS NM FROM M_SHOHIN ORDER BY M_SHOHIN.SHCD;";
inline constexpr std::string_view Kzkbn = "SELECT M_KZKBN.KZKBN AS CD, M_KZKBN.KZKBNNM AS NM FROM M_KZKBN;";

}  // namespace orvane::code_list_queries
