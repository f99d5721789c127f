#pragma once
// The shop's own colour mark and comment on a relay member (J_MEMO of
// DATA.mdb). A row exists only while the member has a mark other than
// white or a comment; the directory import never touches the table.

#include <string>

namespace orvane {

struct J_Memo {
    int color = 0;  // 0 white, 1 light blue, 2 pink, 3 green
    std::string comment;
};

// The mark of a member; white and no comment when it has no row.
J_Memo J_Memo_Read(const std::string& kcd);

// Stores the mark: white with a blank comment deletes the row, anything
// else adds or changes it (the comment trimmed, at most 100 characters).
void J_Memo_Save(const std::string& kcd, const J_Memo& memo);

}  // namespace orvane
