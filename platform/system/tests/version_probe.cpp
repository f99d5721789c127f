// A module with version entries, for the version query tests.
#include "platform/system/file_version_info.h"

FV_MODULE_VERSION_INFO("FileVersion=8.0.0.7")
FV_MODULE_VERSION_INFO("ProductName=Folivra")

extern "C" int version_probe_answer() { return 42; }
