#pragma once
// The support download, from the connection to the swap. The sizes of the
// two served files are asked first; then, before anything is written, the
// room the whole download takes on each disk is counted (download_room.h)
// and a shortage told once, naming each folder's disk and the MB missing
// there; then the compacted copies of the live files are made in Temp, the
// live files held, both served files fetched beside them, copied into the
// program's own schema, judged as a pair and swapped in together
// (received_databases.h, received_pair.h).
//
// A download that fails at any step removes what it made (the copies in
// Temp, the fetched and received files) and leaves the live files as they
// were, so that freeing what it asked for is all the next try needs; the
// copies in Temp stay only when a swap cut short may still need them. A
// disk that fills up all the same (another program writing there, or a
// copy larger than the file it was made from) is told as a shortage too,
// counted anew with what the failure showed.

#include <functional>

namespace platform::net {
class FtpClient;
}

namespace orvane {

class Database_Hold;

// Downloads over `ftp` (not yet connected). `hold` takes the live files
// once the copies in Temp are made (it throws when it cannot); they are
// held until the swap is done. Failures are FtpError (the refusals of a
// received file and the shortage of room among them, as local failures),
// DbError and filesystem errors, or what `hold` throws.
void Support_Download(platform::net::FtpClient& ftp, const std::function<void(Database_Hold&)>& hold);

}  // namespace orvane
