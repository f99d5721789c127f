// Fuzz target: the password container reader on arbitrary bytes, with the
// password "pw" in either key scheme (chosen by the magic the bytes start
// with). The password is checked and the body read whatever the check says,
// as a wrong password deciphers garbage that the reader must refuse without
// harm. Then the bytes are enclosed in a container and must come back.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/document/crypto/encrypted_file.h"
#include "engine/model/core/document_password.h"
#include "platform/archive/memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fv::CEncryptedFile;
    using platform::archive::MemoryFile;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        MemoryFile container(bytes), target;
        CEncryptedFile file(container, CEncryptedFile::Mode::reading);
        file.CheckPassword("pw");
        fv::DocumentPassword password;
        password.Set("pw", file.IsOlderScheme());
        file.SetPassword(password);
        const int result = file.Read(target);
        if (result != CEncryptedFile::kDone && result != CEncryptedFile::kBadContainer &&
            result != CEncryptedFile::kNoBody)
            std::abort();
    }
    MemoryFile plain(bytes), container;
    CEncryptedFile writer(plain, CEncryptedFile::Mode::writing);
    if (!writer.CheckPassword("pw") || writer.Write(container) != CEncryptedFile::kDone) std::abort();
    MemoryFile sealed(std::string(container.view())), back;
    CEncryptedFile reader(sealed, CEncryptedFile::Mode::reading);
    if (!reader.CheckPassword("pw") || reader.Read(back) != CEncryptedFile::kDone || back.view() != bytes) std::abort();
    return 0;
}
