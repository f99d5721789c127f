/*
 * Defines the result codes and message ids that the automation objects pass to RaiseObjectError,
 * which throws and never returns. Each refusal pairs one code with one message. One code often
 * serves many messages; for example, kErrInvalidValue goes with the length, font size and
 * enumeration messages. The message id picks the text loaded from the control's string table.
 */
#pragma once
// The automation errors the form, drawing-object and 2-D parameter objects
// raise: a result code (0x800A0000 + the error number) and a message id of
// the drawing control's string table.

#include <cstdint>

namespace fv {

// Each code is 0x800A0000 plus the error number in its comment; 0x17C is 380, so kErrInvalidValue
// is 0x800A017C. Both enumerations are unscoped with a uint32_t base. Their members therefore
// convert to RaiseObjectError's parameters without a cast.
enum ObjectErrorCode : std::uint32_t {
    kErrBadCall = 0x800A0005,          // 5: invalid procedure call
    kErrFileNotFound = 0x800A0035,     // 53
    kErrPathAccess = 0x800A004B,       // 75
    kErrInvalidValue = 0x800A017C,     // 380
    kErrIndexRange = 0x800A017D,       // 381
    kErrSetNotSupported = 0x800A017F,  // 383: a read-only property
    kErrNoProperty = 0x800A01A6,       // 422
    // The numbers from 1000 (0x3E8) to 1011 run in order, except that 1004 has no member.
    kErrFormClosed = 0x800A03E8,       // 1000
    kErrDetached = 0x800A03E9,         // 1001
    kErrImageFormat = 0x800A03EA,      // 1002
    kErrModuleMissing = 0x800A03EB,    // 1003
    kErrMethodNotUsable = 0x800A03ED,  // 1005
    kErrNameAdded = 0x800A03EE,        // 1006
    kErrOtherGroup = 0x800A03EF,       // 1007
    kErrCannotAdd = 0x800A03F0,        // 1008
    kErrNameNotAdded = 0x800A03F1,     // 1009
    kErrCannotRemove = 0x800A03F2,     // 1010
    kErrCannotDivide = 0x800A03F3,     // 1011
};

// Message ids of the control's string table that these objects raise.
enum ObjectMessage : std::uint32_t {
    // Each id must exist in the control's string table, because RaiseObjectError loads the message
    // text by this id.
    kMsgNoProperty = 20003,
    kMsgBadObject = 20006,
    kMsgFormClosed = 20008,
    kMsgDirection = 20010,
    kMsgLineStyle = 20014,
    kMsgFillPattern = 20015,
    kMsgDetached = 20017,
    kMsgBadFontName = 20018,
    kMsgCharacterRatio = 20019,
    kMsgDecorateLine = 20021,
    kMsgAdjustType = 20022,
    kMsgAngle = 20024,
    kMsgIndexRange = 20027,
    kMsgArcType = 20028,
    kMsgImageNotFound = 20030,
    kMsgImageAccess = 20031,
    kMsgNoMoreOrder = 20032,
    kMsgBarcodeLength = 20034,
    kMsgBarcodeCharacter = 20035,
    kMsgPolyType = 20038,
    kMsgAlignment = 20039,
    kMsgLength = 20040,
    kMsgBarWidth = 20041,
    kMsgReplaceCharacter = 20042,
    kMsgFontSize = 20043,
    kMsgImageFormat = 20044,
    kMsgText = 20046,
    kMsgVerticalAlignment = 20050,
    kMsgFormatMask = 20053,
    kMsgModuleMissing = 21000,
    kMsgPdfAdjustType = 21001,
    kMsgEccSelect = 21002,
    kMsgEccLevel = 21003,
    kMsgElementWidth = 21004,
    kMsgElementHeight = 21005,
    kMsgData = 21006,
    kMsgDataType = 21007,
    kMsgDataFile = 21008,
    kMsgMethodNotUsable = 21010,
    kMsgPdfCannotAdd = 21011,
    kMsgPdfCannotRemove = 21012,
    kMsgNameAdded = 21014,
    kMsgNameNotAdded = 21015,
    kMsgOtherGroup = 21016,
    kMsgCannotDivide = 21017,
    kMsgFlip = 21018,
    kMsgFileID = 21019,
    kMsgFileName = 21020,
    kMsgAddressID = 21021,
    kMsgSenderID = 21022,
    kMsgModuleColumns = 21023,
    kMsgModuleRows = 21024,
    kMsgModuleAspect = 21025,
    kMsgNoFileName = 21026,
    kMsgCellHeight = 21027,
    kMsgCellWidth = 21028,
    kMsgAspectHeight = 21029,
    kMsgQRCannotAdd = 21030,
    kMsgQRCannotRemove = 21031,
    kMsgQRTooMany = 21032,
    kMsgPolyType2 = 21033,
    kMsgStartArrowType = 21037,
    kMsgEndArrowType = 21038,
    kMsgStartArrowExtent = 21039,
    kMsgEndArrowExtent = 21040,
    kMsgStartArrowLength = 21041,
    kMsgEndArrowLength = 21042,
    kMsgTextEffects = 21043,
    kMsgAspectWidth = 21045,
    kMsgCorrectWidth = 21046,
    kMsgCorrectHeight = 21047,
    kMsgRatioWidth = 21048,
    kMsgRatioHeight = 21049,
};

// Raises the automation error with the message's text.
[[noreturn]] void RaiseObjectError(std::uint32_t scode, std::uint32_t message_id);

}  // namespace fv
