#pragma once
// The shop's own colour mark and comment on a relay member (J_MEMO of
// DATA.mdb). A row exists only while the member has a mark other than
// white or a comment; the directory import never touches the table.

#include <string>

namespace orvane {

struct J_Memo {
    int color = 0;  // 0 white, 1 light blue, 2 pink, 3 green
    std::string comment;
    bool operator==(const J_Memo&) const = default;
};

// The longest comment, in characters.
inline constexpr int J_Memo_Comment_Characters = 100;

// The mark of a member; white and no comment when it has no row.
J_Memo J_Memo_Read(const std::string& kcd);

// What a save left: whether it stored the mark, and the member's mark as
// stored now (the new one, or the other terminal's it did not write over).
struct J_Memo_Saved {
    bool saved = false;
    J_Memo stored;
};

// Stores the mark when the member's stored mark is still `shown` (the one
// the screen showed), in one transaction: white with a blank comment
// deletes the row, anything else adds or changes it (the comment trimmed,
// cut as its box cuts it: at most J_Memo_Comment_Characters characters,
// between whole visible characters). Another terminal's mark stored since
// is not written over: nothing is stored then.
J_Memo_Saved J_Memo_Save(const std::string& kcd, const J_Memo& shown, const J_Memo& memo);

}  // namespace orvane
