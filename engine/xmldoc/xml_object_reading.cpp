// Drawing-object elements as the reader meets them: in a layer of a form
// being defined, in "AddObjects", and as the cells of a list.

#include "engine/model/form/fv_layer.h"
#include "engine/model/objects/fv_data.h"
#include "engine/xmldoc/interchange_xml_reader.h"

namespace fv {

void CInterchangeXmlReader::BeginObject(const ObjectElement& element, const XmlAttributes& attributes) {
    ObjectBuild build;
    build.element = &element;
    build.object = element.make();
    build.object->SetTempFileList(temp_files_);
    // "Version" is not used, nor a data field's "ObjectId".
    if (const std::string* name = FindXmlAttribute(attributes, "Name")) build.object->Name = *name;
    builds_.push_back(std::move(build));
}

// Children of an object are its properties; containers among them ("Font",
// "PointList", "Point", "ChildList") hold more properties of the same
// object. A list's "ListCell" is a data field of its own. Objects do not
// nest: any other element is skipped with its content.
CInterchangeXmlReader::Role CInterchangeXmlReader::RouteObjectChild(std::string_view name,
                                                                    const XmlAttributes& attributes, Frame& child) {
    ObjectBuild& build = builds_.back();
    if (build.element->has_cells && name == "ListCell") {
        BeginObject(ListCellElement(), attributes);
        return Role::kObject;
    }
    const ObjectProperty* property = FindObjectProperty(*build.element, name);
    if (property == nullptr) return Role::kSkipped;
    child.property = property;
    if (property->start != nullptr) property->start(build, attributes, object_context_);
    return property->container ? Role::kObjectPart : Role::kValue;
}

void CInterchangeXmlReader::EndObject(bool added) {
    ObjectBuild build = std::move(builds_.back());
    builds_.pop_back();
    build.element->finish(build, object_context_);
    if (!build.url.empty() && build.element->url_mode != kUrlNone)
        LoadUrlData(build.url, build.element->url_mode, *build.object);
    if (!builds_.empty()) {
        builds_.back().cells.emplace_back(static_cast<FvData*>(build.object.release()));
        return;
    }
    if (added) {
        added_objects_.push_back(std::move(build.object));
        return;
    }
    if (layer_target_) layer_target_->AppendObject(std::move(build.object));
}

}  // namespace fv
