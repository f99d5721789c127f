// Object records of the archive: class records, new objects, references, and
// the archive-wide index that numbers them.

#include "platform/archive/archive.h"

namespace platform::archive {
namespace {

constexpr std::uint16_t null_tag = 0x0000;
constexpr std::uint16_t new_class_tag = 0xFFFF;
constexpr std::uint16_t class_tag = 0x8000;          // in a WORD tag: a class index
constexpr std::uint32_t big_class_tag = 0x80000000;  // the same in a DWORD index
constexpr std::uint16_t big_object_tag = 0x7FFF;     // a DWORD index follows
constexpr std::uint32_t max_map_count = 0x3FFFFFFE;
constexpr std::size_t max_class_name = 63;

}  // namespace

void Archive::check_map_count() const {
    const std::uint64_t count = is_storing() ? map_count_ : loaded_.size();
    if (count >= max_map_count) fail(ArchiveException::Cause::bad_index);
}

// ---- storing ----------------------------------------------------------------

void Archive::write_class(const RuntimeClass& cls) {
    if (cls.schema == 0xFFFF) fail(ArchiveException::Cause::generic);  // not serialisable
    if (auto it = stored_.find(&cls); it != stored_.end()) {
        const std::uint32_t index = it->second;
        if (index < big_object_tag) {
            write_u16(static_cast<std::uint16_t>(class_tag | index));
        } else {
            write_u16(big_object_tag);
            write_u32(big_class_tag | index);
        }
        return;
    }
    const std::string_view name = cls.name;
    write_u16(new_class_tag);
    write_u16(cls.stored_schema());
    write_u16(static_cast<std::uint16_t>(name.size()));
    write_bytes(name.data(), name.size());
    check_map_count();
    stored_[&cls] = map_count_++;
}

void Archive::write_object(const Object* object) {
    if (!is_storing()) fail(ArchiveException::Cause::generic);
    if (object == nullptr) {
        write_u16(null_tag);
        return;
    }
    if (auto it = stored_.find(object); it != stored_.end()) {
        const std::uint32_t index = it->second;
        if (index < big_object_tag) {
            write_u16(static_cast<std::uint16_t>(index));
        } else {
            write_u16(big_object_tag);
            write_u32(index);
        }
        return;
    }
    write_class(object->runtime_class());
    check_map_count();
    stored_[object] = map_count_++;
    // serialize serves both directions; storing leaves the object as it is.
    const_cast<Object*>(object)->serialize(*this);
}

void Archive::write_object_list(std::span<const Object* const> objects) {
    write_count(static_cast<std::uint32_t>(objects.size()));
    for (const Object* object : objects) write_object(object);
}

// ---- loading ----------------------------------------------------------------

void Archive::forget_objects_from(std::size_t index) {
    objects_failed_ = true;
    for (std::size_t i = index; i < loaded_.size(); ++i) loaded_[i].object = nullptr;
}

const RuntimeClass* Archive::load_class_record(std::uint32_t& schema) {
    schema = read_u16();
    const std::uint16_t length = read_u16();
    if (length > max_class_name) fail(ArchiveException::Cause::bad_class);
    const std::string name = read_bytes(length);
    const RuntimeClass* cls = ClassRegistry::global().find(name);
    if (cls == nullptr) fail(ArchiveException::Cause::bad_class);
    return cls;
}

// Reads the tag of an object record. Answers the class of a new object (with
// its stored schema), or null with `tag` holding the index of a reference.
const RuntimeClass* Archive::read_class(const RuntimeClass* requested, std::uint32_t& schema, std::uint32_t& tag) {
    const std::uint16_t word = read_u16();
    tag = word == big_object_tag ? read_u32()
                                 : (static_cast<std::uint32_t>(word & class_tag) << 16) | (word & ~class_tag & 0xFFFF);
    if ((tag & big_class_tag) == 0) return nullptr;

    const RuntimeClass* cls;
    if (word == new_class_tag) {
        cls = load_class_record(schema);
        const std::uint32_t own = cls->schema & ~versionable_schema;
        if (own != schema) {
            if ((cls->schema & versionable_schema) == 0) fail(ArchiveException::Cause::bad_schema);
            stored_schemas_[cls] = schema;
        }
        check_map_count();
        loaded_.push_back({cls, nullptr});
    } else {
        const std::uint32_t index = tag & ~big_class_tag;
        if (index == 0 || index >= loaded_.size() || loaded_[index].cls == nullptr)
            fail(ArchiveException::Cause::bad_index);
        cls = loaded_[index].cls;
        auto it = stored_schemas_.find(cls);
        schema = it != stored_schemas_.end() ? it->second : cls->schema & ~versionable_schema;
    }
    if (requested != nullptr && !cls->is_derived_from(*requested)) fail(ArchiveException::Cause::bad_class);
    return cls;
}

LoadedObject Archive::read_object(const RuntimeClass* requested) {
    // After a failed object the records read so far may refer to objects
    // that died with the exception: the archive reads no more objects.
    if (!is_loading() || objects_failed_) fail(ArchiveException::Cause::generic);

    std::uint32_t schema = 0, tag = 0;
    const RuntimeClass* cls = read_class(requested, schema, tag);
    LoadedObject result;
    if (cls == nullptr) {  // a reference (index 0 is the null object)
        if (tag >= loaded_.size() || loaded_[tag].cls != nullptr) fail(ArchiveException::Cause::bad_index);
        Object* object = loaded_[tag].object;
        if (tag != 0 && object == nullptr) fail(ArchiveException::Cause::bad_index);
        if (object != nullptr && requested != nullptr && !object->is_kind_of(*requested))
            fail(ArchiveException::Cause::bad_class);
        result.object = object;
        return result;
    }

    if (cls->create == nullptr) fail(ArchiveException::Cause::bad_class);
    if (depth_ >= max_object_depth) fail(ArchiveException::Cause::generic);
    result.owned = cls->create();
    if (!result.owned) fail(ArchiveException::Cause::bad_class);
    result.object = result.owned.get();
    check_map_count();
    const std::size_t index = loaded_.size();
    loaded_.push_back({nullptr, result.object});

    // The stored schema is in force while the object reads itself, and for
    // every part it reads without a record of its own.
    const std::uint32_t saved_schema = object_schema_;
    object_schema_ = schema;
    ++depth_;
    try {
        result.object->serialize(*this);
    } catch (...) {
        forget_objects_from(index);  // this object and the ones it held
        object_schema_ = saved_schema;
        --depth_;
        throw;
    }
    object_schema_ = saved_schema;
    --depth_;
    return result;
}

std::vector<LoadedObject> Archive::read_object_list() {
    const std::uint32_t count = read_count(sizeof(std::uint16_t));  // a record takes at least its tag
    std::vector<LoadedObject> objects;
    objects.reserve(count);
    const std::size_t first = loaded_.size();
    try {
        for (std::uint32_t i = 0; i < count; ++i) objects.push_back(read_object());
    } catch (...) {
        // The objects read so far die with the list: nothing may refer to
        // them any more, and the archive reads no more objects.
        forget_objects_from(first);
        throw;
    }
    return objects;
}

}  // namespace platform::archive
