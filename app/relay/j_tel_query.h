#pragma once
// The query of the relay order screen's phone list: the destinations (kind
// 1) or customers (any other kind) whose first and second phone parts equal
// those typed, where typed, and whose third part begins with the typed one,
// ordered by code. The typed parts travel as bound parameters and the
// prefix is matched literally, so quotes or wildcards in them neither break
// the query nor widen the match.

#include <string>
#include <vector>

#include "platform/db/database.h"

namespace orvane::relay {

struct J_Tel_Query {
    std::string sql;  // columns CD, NM, ADDR, TEL1, TEL2, TEL3
    std::vector<platform::db::Value> params;
};

J_Tel_Query J_Tel_List_Query(int kind, const std::string& tel1, const std::string& tel2, const std::string& tel3);

}  // namespace orvane::relay
