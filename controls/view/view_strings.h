#pragma once
// The viewer's string table in its two languages. The user-interface
// language of the host program chooses the language (the system's unless the
// host set a default locale of its own): Japanese for a Japanese one, English
// for any other. A text that the English table lacks is
// shown in Japanese rather than as an empty box.

#include <cstdint>
#include <string>
#include <string_view>

namespace fv {

enum class ViewerLanguage { kJapanese, kEnglish };

// The language the texts are shown in; tests and hosts may choose one.
ViewerLanguage GetViewerLanguage();
void SetViewerLanguage(ViewerLanguage language);
// Back to the host program's language (the default).
void FollowHostLanguage();

// The text of a string id in the current language; "" for an id without
// a text.
std::string LoadViewString(std::uint32_t id);
// One of two texts by the current language (dialog captions and labels);
// an empty English text gives the Japanese one.
std::string_view ViewText(std::string_view japanese, std::string_view english);
// A string id's text formatted printf-style with whole numbers.
std::string FormatViewString(std::uint32_t id, long first, long second = 0);

// Ids of the table.
enum ViewString : std::uint32_t {
    kStrTypeName = 1,
    kStrPropPageTypeName = 2,
    kStrDispPropPageTypeName = 3,
    kStrControlPageCaption = 200,
    kStrMainBarCaption = 201,
    kStrScaleBarCaption = 202,
    kStrPageBarCaption = 203,
    kStrDisplayPageCaption = 204,
    kStrBrowseDocumentPath = 205,
    kStrBrowseWorkPath = 206,
    kStrStateClosed = 500,
    kStrStateError = 501,
    kStrStateDownloading = 502,
    kStrStatePreparing = 503,
    kStrPageOfPages = 504,
    kStrPortrait = 505,
    kStrLandscape = 506,
    kStrNoSuchPage = 20000,
    kStrNotOpen = 20001,
    kStrCannotOpen = 20002,
    kStrNoPrinterModule = 20003,
    kStrInvalidObject = 20006,
    kStrInvalidUnit = 20011,
    kStrInvalidPrintMode = 20100,
    kStrInvalidScaleMode = 20101,
    kStrInvalidScale = 20102,
    kStrNoPrintablePage = 20103,
    kStrPrintError = 20104,
    kStrInvalidPrinter = 20105,
    kStrNoPrinterInstalled = 20106,
    kStrCancel = 22013,
    kStrFinding = 22017,
    kStrPaperRegistrationError = 25000,
    kStrNotFound = 57608,
    kStrFileOpenFailed = 57609,
    kStrFileReadFailed = 57610,
    kStrWrongPassword = 57611,
};

}  // namespace fv
