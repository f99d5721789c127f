#pragma once
// The one description of each interchange record: a function template over
// the field visitor (interchange_record.h) that lists the record's fields
// in stream order, so that the same lines read the record into the model
// and write it from the model. Where the two directions differ on purpose
// (a value computed on writing, objects made on reading, fields that older
// versions lack), the description says so where it happens, under
// `if constexpr (Io::kReading)` or through a version read from the stream.
//
// The descriptions that other files use are declared here; each is defined
// in the file of its kinds and made there for both visitors.

#include <memory>
#include <vector>

#include "engine/model/interchange/interchange_record.h"
#include "engine/model/serial/string_list.h"

namespace fv {

class FvArc;
class FvBarcode;
class FvBox;
class FvCircle;
class FvField;
class FvImage;
class FvImageField;
class FvLayer;
class FvLine;
class FvList;
class FvMacroPdf;
class FvObject;
class FvPdf417;
class FvPolygon;
class FvQR;
class FvText;

using InterchangeObjects = std::vector<std::unique_ptr<FvObject>>;

// An object list. Reading appends to `layer` (which becomes the objects'
// layer) or, without one, to `objects`.
template <class Io>
void DescribeObjectList(Io& io, Described<Io, InterchangeObjects>& objects, Described<Io, FvLayer>* layer);
// The record of the object's kind; false when a reader refuses the object.
template <class Io>
bool DescribeObjectRecord(Io& io, FvObject& object);
template <class Io>
void DescribeStringList(Io& io, Described<Io, CStringList>& list);
// The drawing-object base record that starts every object record.
template <class Io>
void DescribeObjectBase(Io& io, Described<Io, FvObject>& object);

template <class Io>
void DescribeLine(Io& io, Described<Io, FvLine>& line);
template <class Io>
void DescribeBox(Io& io, Described<Io, FvBox>& box);
template <class Io>
void DescribeCircle(Io& io, Described<Io, FvCircle>& circle);
template <class Io>
void DescribeArc(Io& io, Described<Io, FvArc>& arc);
template <class Io>
void DescribePolygon(Io& io, Described<Io, FvPolygon>& polygon);
// Pictures: writing updates the picture's DataSize (and may make it an
// embedded picture), so the picture is never const.
template <class Io>
void DescribeImage(Io& io, FvImage& image);
template <class Io>
void DescribeImageField(Io& io, FvImageField& field);
template <class Io>
void DescribeText(Io& io, Described<Io, FvText>& text);
// The data field and the text field.
template <class Io>
void DescribeDataField(Io& io, Described<Io, FvField>& field);
// False when a reader meets a cell of another kind.
template <class Io>
bool DescribeList(Io& io, Described<Io, FvList>& list);
template <class Io>
void DescribeBarcode(Io& io, Described<Io, FvBarcode>& barcode);
template <class Io>
void DescribePdf417(Io& io, Described<Io, FvPdf417>& pdf);
template <class Io>
void DescribeMacroPdf(Io& io, Described<Io, FvMacroPdf>& macro);
template <class Io>
void DescribeQR(Io& io, Described<Io, FvQR>& qr);

// Runs `describe` with a reader at the level of the stream; answers the
// bytes it consumed.
template <class Describe>
StreamBytes ReadStream(CArchive& ar, CTempFileList* temp_files, Describe&& describe) {
    InterchangeRecordReader in(ar, temp_files);
    describe(in);
    return in.Consumed();
}

template <class Describe>
void WriteStream(CArchive& ar, CTempFileList* temp_files, Describe&& describe) {
    InterchangeRecordWriter out(&ar, temp_files);
    describe(out);
}

// Makes both directions of a description, in the file that defines it.
#define FV_DESCRIBE_BOTH_WAYS(Result, Describe, Object)                                             \
    template Result Describe<InterchangeRecordReader>(InterchangeRecordReader&,                     \
                                                      Described<InterchangeRecordReader, Object>&); \
    template Result Describe<InterchangeRecordWriter>(InterchangeRecordWriter&,                     \
                                                      Described<InterchangeRecordWriter, Object>&)

}  // namespace fv
